"""The manual page and `make install`, as a packager and a user meet them."""

import os
import pathlib
import subprocess
import tempfile
import unittest


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=60, **kwargs)


class ManualPage(unittest.TestCase):
    def test_renders_without_a_warning(self):
        """groff with every warning on says nothing about the page, at the widths man uses."""
        for width in ("80n", "65n"):
            with self.subTest(width=width):
                result = run([os.environ["GROFF"], "-man", "-Tutf8", "-ww", "-z", "-rLL=" + width,
                              os.environ["MANUAL_PAGE"]])
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stderr, "", "groff warned:\n" + result.stderr)


class Install(unittest.TestCase):
    def test_installs_binary_and_page_below_destdir(self):
        """Into a scratch DESTDIR under the default prefix: the binary runs from there."""
        with tempfile.TemporaryDirectory() as destdir:
            env = dict(os.environ, DESTDIR=destdir)
            result = run([os.environ["CMAKE"], "--install", os.environ["BUILD_DIR"],
                          "--prefix", "/usr/local"], env=env)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            root = pathlib.Path(destdir) / "usr/local"
            installed = sorted(str(p.relative_to(root)) for p in root.rglob("*") if p.is_file())
            self.assertEqual(installed, ["bin/kistwart", "share/man/man1/kistwart.1"])

            binary = str(root / "bin/kistwart")
            version = run([binary, "--version"], stdin=subprocess.DEVNULL)
            self.assertEqual((version.returncode, version.stdout, version.stderr),
                             (0, "kistwart " + os.environ["KISTWART_VERSION"] + "\n", ""))
            for request in ("--help", "-h"):
                with self.subTest(request=request):
                    helped = run([binary, request], stdin=subprocess.DEVNULL)
                    self.assertEqual(helped.returncode, 0, helped.stderr)
                    self.assertIn("How to Use:", helped.stdout)


if __name__ == "__main__":
    unittest.main()
