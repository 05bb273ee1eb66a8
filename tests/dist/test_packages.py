"""The packages of `make dist` as the people who install them meet them: each one unpacked with
the tools they use (tar, unzip, dpkg-deb), the program inside run with --version (the .exe under
wine), and the Debian package checked by lintian; `make install` gives a stripped program too.

Run by `make dist-test` after `make dist`: KISTWART_SOURCE names the source tree, whose dist/
holds the packages; WINEPREFIX a scratch wine prefix.
"""

import gzip
import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import unittest

SOURCE = pathlib.Path(os.environ.get("KISTWART_SOURCE", pathlib.Path(__file__).parents[2]))
DIST = SOURCE / "dist"
VERSION = re.search(r"project\(kistwart VERSION ([0-9.]+)", (SOURCE / "CMakeLists.txt").read_text())[1]
# The packages' maintainer, as the project names it.
CONTACT = re.search(r'set\(KISTWART_CONTACT "([^"]+)"\)', (SOURCE / "CMakeLists.txt").read_text())[1]
TARBALL = DIST / f"kistwart-{VERSION}-linux-x86_64.tar.gz"
ZIP = DIST / f"kistwart-{VERSION}-windows-x86_64.zip"
DEB = DIST / f"kistwart_{VERSION}_amd64.deb"


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, timeout=300,
                          stdin=subprocess.DEVNULL, **options)


def assert_version(test, command, **options):
    """The program runs and names the project's version."""
    done = run(command, **options)
    test.assertEqual((done.returncode, done.stdout.strip()), (0, f"kistwart {VERSION}"), done.stderr)


def files_below(root):
    return sorted(str(p.relative_to(root)) for p in pathlib.Path(root).rglob("*") if p.is_file())


def elf_stripped(path):
    """No symbol table and no debugging sections in an ELF binary."""
    sections = run(["readelf", "--section-headers", "--wide", str(path)]).stdout
    return ".symtab" not in sections and ".debug_" not in sections


def pe_symbols(path):
    """The number of COFF symbols of a Windows program: 0 once stripped."""
    data = pathlib.Path(path).read_bytes()
    header = int.from_bytes(data[0x3C:0x40], "little") + 4  # past "PE\0\0"
    return int.from_bytes(data[header + 12:header + 16], "little")


class Packages(unittest.TestCase):

    def setUp(self):
        for package in (TARBALL, ZIP, DEB):
            if not package.is_file():
                self.fail(f"no {package.name} in {DIST}: make dist makes it")
        scratch = tempfile.TemporaryDirectory(prefix="kistwart-dist-")
        self.addCleanup(scratch.cleanup)
        self.dir = pathlib.Path(scratch.name)

    def test_only_the_three_packages_in_dist(self):
        self.assertEqual(sorted(p.name for p in DIST.iterdir()), sorted(p.name for p in (TARBALL, ZIP, DEB)))

    def test_tarball_holds_the_program_its_page_and_the_readme(self):
        self.assertEqual(run(["tar", "-xzf", str(TARBALL), "-C", str(self.dir)]).returncode, 0)
        top = self.dir / TARBALL.name.removesuffix(".tar.gz")
        self.assertEqual(files_below(top), ["README.md", "bin/kistwart", "share/man/man1/kistwart.1"])
        self.assertTrue(elf_stripped(top / "bin/kistwart"), "the program keeps its symbols")
        assert_version(self, [str(top / "bin/kistwart"), "--version"])

    def test_zip_holds_the_exe_and_a_readme_in_windows_line_ends(self):
        self.assertEqual(run(["unzip", "-q", str(ZIP), "-d", str(self.dir)]).returncode, 0)
        top = self.dir / ZIP.name.removesuffix(".zip")
        self.assertEqual(files_below(top), ["README.txt", "kistwart.exe"])
        self.assertEqual(pe_symbols(top / "kistwart.exe"), 0, "the program keeps its symbols")
        readme = (top / "README.txt").read_bytes()
        self.assertEqual(readme.count(b"\n"), readme.count(b"\r\n"), "a line end without CR")
        for words in (b"GAME_1", b"kistwart.exe 3", b"BASE.BAK", b"--import", b"Ctrl+Z", b"shortcut", VERSION.encode()):
            self.assertIn(words, readme)
        if not shutil.which("wine"):
            self.skipTest("wine is not installed: kistwart.exe not run")
        assert_version(self, ["wine", str(top / "kistwart.exe"), "--version"], cwd=top)

    def test_debian_package_installs_the_program_its_page_and_papers(self):
        self.assertEqual(run(["dpkg-deb", "-x", str(DEB), str(self.dir)]).returncode, 0)
        self.assertEqual(files_below(self.dir), ["usr/bin/kistwart", "usr/share/doc/kistwart/changelog.gz",
                                                 "usr/share/doc/kistwart/copyright",
                                                 "usr/share/man/man1/kistwart.1.gz"])
        assert_version(self, [str(self.dir / "usr/bin/kistwart"), "--version"])
        with gzip.open(self.dir / "usr/share/man/man1/kistwart.1.gz") as page:
            self.assertEqual(page.read(), (SOURCE / "man/kistwart.1").read_bytes())
        # The changelog's newest entry is this version's.
        with gzip.open(self.dir / "usr/share/doc/kistwart/changelog.gz", "rt") as changelog:
            self.assertEqual(changelog.readline().split()[:2], ["kistwart", f"({VERSION})"])
        fields = run(["dpkg-deb", "--field", str(DEB), "Maintainer", "Depends", "Description"]).stdout
        self.assertIn(f"Maintainer: {CONTACT}\n", fields)
        self.assertRegex(fields, r"Depends: .*libc6 \(>= ")
        self.assertRegex(fields, r"Description: \S.*\n \S")

    def test_lintian_finds_no_error_in_the_debian_package(self):
        if not shutil.which("lintian"):
            self.skipTest("lintian is not installed")
        done = run(["lintian", "--fail-on", "error", "--display-info", str(DEB)])
        # What lintian says below an error stays in the log.
        print(done.stdout, end="")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertNotRegex(done.stdout, r"(?m)^E: ")


class MakeInstall(unittest.TestCase):

    def test_installs_the_program_stripped_with_its_page(self):
        """`make install` into a scratch DESTDIR, from the developer's own build."""
        with tempfile.TemporaryDirectory(prefix="kistwart-install-") as destdir:
            env = {k: v for k, v in os.environ.items() if k not in ("MAKEFLAGS", "MAKELEVEL", "MFLAGS")}
            done = run(["make", "-C", str(SOURCE), "--no-print-directory", "install", f"DESTDIR={destdir}",
                        "PREFIX=/usr/local"], env=env)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            root = pathlib.Path(destdir) / "usr/local"
            self.assertEqual(files_below(root), ["bin/kistwart", "share/man/man1/kistwart.1"])
            self.assertTrue(elf_stripped(root / "bin/kistwart"), "the installed program keeps its symbols")
            assert_version(self, [str(root / "bin/kistwart"), "--version"])


if __name__ == "__main__":
    unittest.main()
