"""The layering check: the sources keep it, and it catches each kind of wrong include."""

import os
import tempfile
import unittest
from pathlib import Path

from layering import violations

SOURCE_DIR = os.environ.get("KISTWART_SOURCE_DIR") or str(Path(__file__).resolve().parents[2])


class LayeringTest(unittest.TestCase):

    def test_the_sources_include_only_downwards(self):
        found = violations(Path(SOURCE_DIR) / "src")
        if found:
            self.fail("wrong includes:\n" + "\n".join(found))

    def test_each_kind_of_wrong_include_is_caught(self):
        cases = [  # the including file below src/, its include line, whether that is wrong
            ("platform/backend.cpp", '#include "savegame/base_file.h"', True),
            ("savegame/base_file.cpp", '#include "screen/colours.h"', True),
            ("screen/stores_view.cpp", '#include "app/editor/program_state.h"', True),
            ("screen/stores_view.cpp", "#include <app/program_state.h>", True),
            ("screen/stores_view.cpp", '  #  include "../app/editor/program_state.h"', True),
            ("platform/input/keyboard.cpp", '#include "../../screen/colours.h"', True),
            ("app/main.cpp", '#include "platform/posix/terminal_system.h"', True),
            ("platform/backend.cpp", '#include "platform/windows/console_backend.h"', True),
            ("platform/posix/system_backend.cpp", '#include "platform/windows/console_backend.h"', True),
            ("savegame/posix/base_file.cpp", '#include "platform/windows/win32_text.h"', True),
            ("app/entry.cpp", '#include "screen/colours.h"', False),
            ("screen/colours.h", '#include "platform/display/text_console.h"', False),
            ("screen/status_line.cpp", '#include "status_line.h"', False),
            ("savegame/stored_base.h", '#include "savegame/base_file.h"', False),
            ("savegame/windows/base_file.cpp", '#include "platform/windows/win32_text.h"', False),
            ("platform/posix/system_backend.cpp", '#include "platform/posix/terminal_system.h"', False),
            ("app/entry.cpp", "#include <string>", False),
            ("app/editor/editing_loop.cpp", '#include "app/commands/csv.h"', True),
            ("app/commands/commands.cpp", '#include "app/editor/program_state.h"', True),
            ("app/number/number_reader.cpp", '#include "app/invocation/options.h"', True),
            ("app/editor/start.cpp", '#include "app/entry.h"', True),
            ("app/commands/commands.cpp", '#include "app/invocation/options.h"', False),
            ("app/editor/editing_loop.cpp", '#include "app/editor/program_state.h"', False),
            ("app/entry.cpp", '#include "app/commands/csv.h"', False),
            ("platform/windows/console_backend.cpp", "#include <windows.h>", False),
        ]
        headers = {"app/commands/csv.h", "app/invocation/options.h", "app/entry.h", "savegame/base_file.h", "screen/colours.h", "screen/status_line.h",
                   "app/editor/program_state.h", "platform/display/text_console.h",
                   "platform/posix/terminal_system.h", "platform/windows/console_backend.h",
                   "platform/windows/win32_text.h"}
        for including, line, wrong in cases:
            with self.subTest(including=including, line=line):
                with tempfile.TemporaryDirectory() as scratch:
                    src = Path(scratch) / "src"
                    for header in headers:
                        (src / header).parent.mkdir(parents=True, exist_ok=True)
                        (src / header).write_text("#pragma once\n")
                    (src / including).parent.mkdir(parents=True, exist_ok=True)
                    (src / including).write_text("#pragma once\n\n" + line + "\n")
                    found = violations(src)
                    if wrong:
                        self.assertEqual(len(found), 1, found)
                        self.assertTrue(found[0].startswith(f"{including}:3: includes "), found)
                    else:
                        self.assertEqual(found, [])

    def test_a_file_outside_the_folders_is_caught(self):
        with tempfile.TemporaryDirectory() as scratch:
            src = Path(scratch) / "src"
            (src / "tools").mkdir(parents=True)
            (src / "tools" / "helper.cpp").write_text("int main() {}\n")
            self.assertEqual(violations(src), ["tools/helper.cpp: outside the folders platform, "
                                               "savegame, screen, app"])


if __name__ == "__main__":
    unittest.main()
