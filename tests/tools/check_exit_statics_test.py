#!/usr/bin/env python3
"""tools/check_exit_statics.py on a small tree compiled here: it names a function whose static
has a destructor, in a watched file, whatever the target and optimisation, and nothing else.

  tests/tools/check_exit_statics_test.py
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(ROOT / "tools"))
import check_exit_statics  # noqa: E402

# Each a file of its own; every function is used so that no optimiser drops it.
SOURCES = {
    # Worker code with a static that exit destroys.
    "services/keeps_text.cpp": """
        #include <string>
        const std::string& QuoteMarker() { static const std::string marker = "#q"; return marker; }
    """,
    "app/update_fixture.cpp": """
        #include <map>
        struct Holder { ~Holder() {} int value = 0; };
        int Held() { static Holder holder; return holder.value; }
        std::map<int, int>& Cache() { static std::map<int, int> cache; return cache; }
    """,
    # Statics exit has nothing to destroy in, and a namespace-level object (the file's
    # initialiser registers that one).
    "services/trivial.cpp": """
        #include <atomic>
        #include <string>
        struct Row { int id; const char* name; };
        struct Pair { int a = 1, b = 2; };
        int Count() { static int calls = 0; return ++calls; }
        int Once(int v) { static const int first = v * 2; return first; }
        const char* Literal() { static constexpr const char* kText = "#q"; return kText; }
        const Row* Rows() { static constexpr Row kRows[] = {{1, "a"}, {2, "b"}}; return kRows; }
        const Row& Computed(int v) { static const Row row{v, "c"}; return row; }
        int Paired() { static Pair pair; return pair.a; }
        std::atomic<int>& Flag() { static std::atomic<int> flag{0}; return flag; }
        const std::string kNamespaceLevel = "namespace level";
    """,
    # The same fault outside the watched files.
    "app/window_fixture.cpp": """
        #include <string>
        const std::string& Title() { static const std::string title = "t"; return title; }
    """,
}

EXPECTED = [
    ("app/update_fixture.cpp", "Cache()"),
    ("app/update_fixture.cpp", "Held()"),
    ("services/keeps_text.cpp", "QuoteMarker[abi:cxx11]()"),
]

BUILDS = [  # (compiler, flags): the build the tests run and the release's
    ("x86_64-w64-mingw32-g++-posix", ["-O0"]),
    ("x86_64-w64-mingw32-g++-posix", ["-O2"]),
    ("i686-w64-mingw32-g++-posix", ["-O2"]),
]


def build_tree(base, compiler, flags):
    """Sources in base/src, their objects where CMake would put them in base/build."""
    src, build = base / "src", base / "build"
    for relative, text in SOURCES.items():
        source = src / relative
        source.parent.mkdir(parents=True, exist_ok=True)
        source.write_text(text)
        folder, name = relative.split("/")
        target = "tovik_services" if folder == "services" else "tovik_app"
        obj = build / folder / "CMakeFiles" / f"{target}.dir" / f"{name}.obj"
        obj.parent.mkdir(parents=True, exist_ok=True)
        subprocess.run([compiler, "-std=c++20", *flags, "-c", str(source), "-o", str(obj)],
                       check=True)
    return src, build


def remove_object(build, relative):
    folder, name = relative.split("/")
    for obj in (build / folder).rglob(f"{name}.obj"):
        obj.unlink()


def remove(src, build, relative):
    (src / relative).unlink()
    remove_object(build, relative)


def run_check(src, build):
    return subprocess.run([sys.executable, str(ROOT / "tools" / "check_exit_statics.py"),
                           str(src), str(build)], capture_output=True, text=True)


def found(findings):
    """(source, function) of each finding."""
    return sorted((line.split(": ", 1)[0], line.split(": ", 1)[1].split(" has exit")[0])
                  for line in findings)


class CheckExitStatics(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        base = pathlib.Path(cls.temp.name)
        cls.trees = [build_tree(base / str(i), compiler, flags)
                     for i, (compiler, flags) in enumerate(BUILDS)]

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def copy_of_a_tree(self, into):
        base = pathlib.Path(into)
        shutil.copytree(self.trees[0][0].parent, base, dirs_exist_ok=True)
        return base / "src", base / "build"

    def test_names_each_function_static_with_a_destructor_in_watched_files_only(self):
        objdump = check_exit_statics.objdump_tool()
        for (compiler, flags), (src, build) in zip(BUILDS, self.trees):
            with self.subTest(compiler=compiler, flags=flags):
                findings, errors = check_exit_statics.exit_statics(src, [build], objdump)
                self.assertEqual(errors, [])
                self.assertEqual(found(findings), EXPECTED)

    def test_the_command_fails_on_a_finding_and_passes_a_clean_tree(self):
        with tempfile.TemporaryDirectory() as temp:
            src, build = self.copy_of_a_tree(temp)
            dirty = run_check(src, build)
            self.assertEqual(dirty.returncode, 1, dirty.stdout)
            self.assertIn("QuoteMarker", dirty.stdout)
            for relative in ("services/keeps_text.cpp", "app/update_fixture.cpp"):
                remove(src, build, relative)
            clean = run_check(src, build)
            self.assertEqual(clean.returncode, 0, clean.stdout)
            self.assertEqual(clean.stdout, "")

    def test_a_watched_source_without_an_object_fails_the_check(self):
        with tempfile.TemporaryDirectory() as temp:
            src, build = self.copy_of_a_tree(temp)
            for relative in ("services/keeps_text.cpp", "app/update_fixture.cpp"):
                remove(src, build, relative)
            # A source the build did not compile, or put elsewhere.
            remove_object(build, "services/trivial.cpp")
            result = run_check(src, build)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("services/trivial.cpp: no object", result.stdout)


if __name__ == "__main__":
    unittest.main()
