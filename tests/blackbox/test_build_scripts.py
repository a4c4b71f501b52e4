"""The build scripts run against stand-ins for apt, cmake and ctest.

tools/arm_sysroot.sh unpacks exactly the package versions that apt resolved,
and only files whose checksum matches the package lists. tools/kv.sh passes
on its build folders correctly whether they are given relative or absolute.
"""
import hashlib
import json
import os
import shutil
import subprocess
import tempfile
import textwrap
import unittest

SOURCE = os.environ.get("KESTROVAN_SOURCE", os.getcwd())
TOOLS = os.path.join(SOURCE, "tools")

# apt-get and apt-cache as far as arm_sysroot.sh uses them, over a small
# archive: the resolved closure from inst.txt, downloads copied from
# archive/ into the working folder, and the package lists' records from
# lists.json. Like apt, a download skips a file that is already there with
# the right size.
APT_STUB = r'''#!/usr/bin/env python3
import json, os, shutil, sys
stub = os.environ["STUB_APT"]
args, i = [], 1
while i < len(sys.argv):
    if sys.argv[i] == "-o":
        i += 2
        continue
    if not sys.argv[i].startswith("-"):
        args.append(sys.argv[i])
    i += 1
tool = os.path.basename(sys.argv[0])
command, names = args[0], args[1:]
lists = json.load(open(os.path.join(stub, "lists.json")))
with open(os.path.join(stub, "calls.log"), "a") as log:
    log.write(tool + " " + " ".join(args) + "\n")
if command == "update":
    sys.exit(0)
if command == "install":
    sys.stdout.write(open(os.path.join(stub, "inst.txt")).read())
    sys.exit(0)
status = 0
for wanted in names:
    # A name without "=version" stands for the version apt resolves.
    record = lists.get(wanted) or next(
        (r for key, r in lists.items() if key.split("=")[0] == wanted), None)
    if record is None:
        print("E: Can't find " + wanted, file=sys.stderr)
        status = 100
    elif command == "show":
        print("Package: %s\nVersion: %s\nArchitecture: %s\nSHA256: %s\n"
              % (record["name"], record["version"], record["arch"], record["sha256"]))
    elif command == "download":
        kept = record["file"]
        source = os.path.join(stub, "archive", kept)
        if not (os.path.exists(kept) and os.path.getsize(kept) == os.path.getsize(source)):
            shutil.copy(source, kept)
sys.exit(status)
'''


def write_program(path, text):
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, 0o755)


def build_deb(folder, name, version, arch, text):
    """A package holding usr/share/probe/<name> with text, stored
    uncompressed, so that the same length of text gives the same file size."""
    root = tempfile.mkdtemp(dir=folder)
    os.makedirs(os.path.join(root, "DEBIAN"))
    os.makedirs(os.path.join(root, "usr", "share", "probe"))
    with open(os.path.join(root, "DEBIAN", "control"), "w") as f:
        f.write("Package: %s\nVersion: %s\nArchitecture: %s\nMaintainer: nobody <nobody@example.org>\n"
                "Description: probe\n" % (name, version, arch))
    with open(os.path.join(root, "usr", "share", "probe", name), "w") as f:
        f.write(text)
    deb = os.path.join(folder, "%s_%s_%s.deb" % (name, version.replace(":", "%3a"), arch))
    subprocess.run(["dpkg-deb", "--root-owner-group", "-Znone", "-b", root, deb], check=True,
                   capture_output=True, env=dict(os.environ, SOURCE_DATE_EPOCH="1700000000"))
    shutil.rmtree(root)
    return deb


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


@unittest.skipUnless(shutil.which("dpkg-deb"), "needs dpkg-deb")
class ArmSysroot(unittest.TestCase):
    # (name, version, architecture) as apt resolves them; python3 is in the
    # closure but on the script's list of packages it leaves out.
    RESOLVED = [
        ("libprobe1", "2.0-1", "armel"),
        ("zlib1g", "1:1.2.13-1", "armel"),
        ("libprobe-data", "2.0-1", "all"),
        ("python3", "3.11-1", "armel"),
    ]

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="kestrovan-sysroot-")
        self.stub = os.path.join(self.tmp, "stub")
        archive = os.path.join(self.stub, "archive")
        bin_dir = os.path.join(self.tmp, "bin")
        for folder in (archive, bin_dir):
            os.makedirs(folder)
        lists = {}
        inst = ""
        for name, version, arch in self.RESOLVED:
            deb = build_deb(archive, name, version, arch, "%s %s\n" % (name, version))
            lists["%s:armel=%s" % (name, version)] = {
                "name": name, "version": version, "arch": arch,
                "file": os.path.basename(deb), "sha256": sha256(deb)}
            inst += "Inst %s (%s Debian:12.5/stable [%s])%s\n" % (
                name, version, arch, " []" if name == "zlib1g" else "")
        self.lists = lists
        self.inst = inst
        self.write_stub()
        for tool in ("apt-get", "apt-cache"):
            write_program(os.path.join(bin_dir, tool), APT_STUB)
        self.env = dict(os.environ, STUB_APT=self.stub,
                        PATH=bin_dir + os.pathsep + os.environ["PATH"])
        self.build = os.path.join(self.tmp, "build-arm")
        self.debs = os.path.join(self.build, "debs")
        os.makedirs(self.debs)

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def write_stub(self):
        with open(os.path.join(self.stub, "inst.txt"), "w") as f:
            f.write(self.inst)
        with open(os.path.join(self.stub, "lists.json"), "w") as f:
            json.dump(self.lists, f)

    def run_script(self):
        return subprocess.run(["bash", os.path.join(TOOLS, "arm_sysroot.sh"), self.build, "armel"],
                              env=self.env, capture_output=True, text=True, timeout=120)

    def unpacked(self, name):
        path = os.path.join(self.build, "sysroot", "usr", "share", "probe", name)
        if not os.path.exists(path):
            return None
        with open(path) as f:
            return f.read()

    def test_only_the_resolved_versions_are_unpacked_and_each_is_checked(self):
        # Left in the download folder from earlier runs: a higher version
        # of libprobe1, and the resolved zlib1g altered, at the same size.
        build_deb(self.debs, "libprobe1", "9.0-1", "armel", "libprobe1 9.0-1\n")
        kept = build_deb(self.debs, "zlib1g", "1:1.2.13-1", "armel", "ZLIB1G 1:1.2.13-1\n")
        real = os.path.join(self.stub, "archive", os.path.basename(kept))
        self.assertEqual(os.path.getsize(real), os.path.getsize(kept))

        result = self.run_script()
        self.assertEqual(0, result.returncode, result.stderr)
        for name, version, _ in self.RESOLVED[:3]:
            self.assertEqual("%s %s\n" % (name, version), self.unpacked(name), name)
        self.assertIsNone(self.unpacked("python3"))
        with open(os.path.join(self.stub, "calls.log")) as f:
            downloads = [line.split()[1:] for line in f if line.startswith("apt-get download")]
        self.assertEqual([["download", "libprobe1:armel=2.0-1", "zlib1g:armel=1:1.2.13-1",
                           "libprobe-data:armel=2.0-1"]], downloads)
        self.assertEqual(sha256(real), sha256(kept))
        self.assertTrue(os.path.exists(os.path.join(self.build, "sysroot", ".done")))

    def test_a_file_that_does_not_match_the_lists_is_refused(self):
        # The lists give libprobe1 another checksum than the file it gets.
        self.lists["libprobe1:armel=2.0-1"]["sha256"] = "0" * 64
        self.write_stub()
        result = self.run_script()
        self.assertNotEqual(0, result.returncode)
        self.assertIn("libprobe1_2.0-1_armel.deb does not have the checksum of the package lists",
                      result.stderr)
        self.assertIsNone(self.unpacked("libprobe1"))
        self.assertFalse(os.path.exists(os.path.join(self.build, "sysroot", ".done")))


class KvFolders(unittest.TestCase):
    """kv.sh with cmake, ctest, dpkg-query and the sysroot script stood in
    for: the path of the normal engine handed to the ARM build and the ARM
    folder handed to the benchmarks, for relative and absolute folders."""

    def setUp(self):
        self.tmp = os.path.realpath(tempfile.mkdtemp(prefix="kestrovan-kv-"))
        self.repo = os.path.join(self.tmp, "repo")
        tools = os.path.join(self.repo, "tools")
        bin_dir = os.path.join(self.tmp, "bin")
        os.makedirs(tools)
        os.makedirs(bin_dir)
        shutil.copy(os.path.join(TOOLS, "kv.sh"), tools)
        write_program(os.path.join(tools, "arm_sysroot.sh"), "#!/bin/sh\nexit 0\n")
        self.log = os.path.join(self.tmp, "cmake.log")
        write_program(os.path.join(bin_dir, "cmake"), textwrap.dedent('''\
            #!/usr/bin/env python3
            import json, os, sys
            with open(os.environ["STUB_LOG"], "a") as f:
                f.write(json.dumps(sys.argv[1:]) + "\\n")
            '''))
        write_program(os.path.join(bin_dir, "ctest"), "#!/bin/sh\nexit 0\n")
        write_program(os.path.join(bin_dir, "dpkg-query"), "#!/bin/sh\necho 'install ok installed'\n")
        self.path = bin_dir + os.pathsep + os.environ["PATH"]

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def run_kv(self, command, folders):
        env = dict(os.environ, PATH=self.path, STUB_LOG=self.log, JOBS="1")
        for key in ("BUILD_DIR", "ARM_DIR", "SANITIZE_DIR", "SANITIZE"):
            env.pop(key, None)
        env.update(folders)
        return subprocess.run(["bash", os.path.join(self.repo, "tools", "kv.sh"), command],
                              env=env, capture_output=True, text=True, timeout=60)

    def native_engine_given(self):
        with open(self.log) as f:
            calls = [json.loads(line) for line in f]
        for args in calls:
            if any(a.startswith("-DCMAKE_TOOLCHAIN_FILE=") for a in args):
                return [a.split("=", 1)[1] for a in args if a.startswith("-DKESTROVAN_NATIVE_ENGINE=")]
        return None

    def test_relative_and_absolute_build_folders(self):
        absolute = os.path.join(self.tmp, "elsewhere")
        cases = [
            ({}, "build", "build-arm"),
            ({"BUILD_DIR": "out/native", "ARM_DIR": "out/arm"}, "out/native", "out/arm"),
            ({"BUILD_DIR": absolute + "/native", "ARM_DIR": absolute + "/arm"},
             absolute + "/native", absolute + "/arm"),
        ]
        for folders, native, arm in cases:
            with self.subTest(folders=folders):
                if os.path.exists(self.log):
                    os.remove(self.log)
                native_dir = os.path.join(self.repo, native)
                arm_dir = os.path.join(self.repo, arm)
                result = self.run_kv("test", folders)
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertEqual([os.path.join(native_dir, "kestrovan")], self.native_engine_given())
                # A benchmark that tells which ARM folder it was given.
                bench = os.path.join(native_dir, "bench")
                os.makedirs(bench, exist_ok=True)
                seen = os.path.join(self.tmp, "arm-build-seen")
                write_program(os.path.join(bench, "bench_probe"),
                              '#!/bin/sh\nprintf %%s "$KESTROVAN_ARM_BUILD" > %s\n' % seen)
                result = self.run_kv("bench", folders)
                self.assertEqual(0, result.returncode, result.stderr)
                with open(seen) as f:
                    self.assertEqual(arm_dir, f.read())


if __name__ == "__main__":
    unittest.main()
