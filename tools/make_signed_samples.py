#!/usr/bin/env python3
"""Signed program files for the tests of the update's signature gate.

    make_signed_samples.py PROGRAM.exe OUT_DIR

Makes three throw-away self-signed certificates with fresh keys (two of them with the same
subject name) and signs copies of PROGRAM with them:

  running.exe     signed with "ours": stands for the running program
  update.exe      another build (a changed header time stamp) signed with "ours"
  name-copy.exe   signed with a certificate that copies ours's subject name, with its own key
  other.exe       signed with an unrelated certificate
  older.exe       PROGRAM with version 2.2 in its version resource, signed with "ours"
  newer.exe       PROGRAM with version 9.9 in its version resource, signed with "ours"
  tampered.exe    update.exe with one byte of its code changed after signing
  unsigned.exe    PROGRAM as it is

The keys live only in OUT_DIR, inside the build tree; nothing here is ever committed.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

SUBJECT = "/CN=Brennick Tovik Test Signer/O=Brennick"


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def certificate(work, name, subject):
    key, cert = os.path.join(work, name + ".key"), os.path.join(work, name + ".pem")
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
        "-days", "3650", "-subj", subject)
    return cert, key


def sign(pair, source, target):
    if os.path.exists(target):
        os.remove(target)
    run("osslsigncode", "sign", "-certs", pair[0], "-key", pair[1], "-in", source, "-out", target)


def with_version(program, target, major, minor):
    """A copy of PROGRAM whose version resource says major.minor (PROGRAM says 2.3)."""
    data = bytearray(open(program, "rb").read())
    # The signature's bytes may occur in code too: look only after the resource's key.
    key = data.find("VS_VERSION_INFO".encode("utf-16-le"))
    fixed = data.find(struct.pack("<I", 0xFEEF04BD), key) if key >= 0 else -1
    if fixed < 0:
        raise SystemExit("no version resource in " + program)
    # dwFileVersionMS/LS, then dwProductVersionMS/LS, after the signature and structure version.
    packed = struct.pack("<II", (major << 16) | minor, 0)
    data[fixed + 8:fixed + 16] = packed
    data[fixed + 16:fixed + 24] = packed
    # The "FileVersion" and "ProductVersion" texts follow within the same resource.
    old, new = "2.3\0".encode("utf-16-le"), ("%d.%d\0" % (major, minor)).encode("utf-16-le")
    if len(new) != len(old):
        raise SystemExit("the version text must keep its length")
    end = fixed + 2048
    data[fixed:end] = bytes(data[fixed:end]).replace(old, new)
    with open(target, "wb") as f:
        f.write(data)


def main():
    program, out = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="signed.", dir=os.path.dirname(os.path.abspath(out)) or ".")
    try:
        ours = certificate(work, "ours", SUBJECT)
        copy = certificate(work, "copy", SUBJECT)
        other = certificate(work, "other", "/CN=Someone Else/O=Elsewhere")

        sign(ours, program, os.path.join(work, "running.exe"))
        # Another build of the same program: the COFF header's time stamp differs.
        rebuilt = os.path.join(work, "rebuilt.exe")
        shutil.copyfile(program, rebuilt)
        with open(rebuilt, "r+b") as f:
            f.seek(0x3C)
            header = struct.unpack("<I", f.read(4))[0]
            f.seek(header + 8)
            stamp = struct.unpack("<I", f.read(4))[0]
            f.seek(header + 8)
            f.write(struct.pack("<I", (stamp + 1) & 0xFFFFFFFF))
        sign(ours, rebuilt, os.path.join(work, "update.exe"))
        for name, major, minor in (("older", 2, 2), ("newer", 9, 9)):
            source = os.path.join(work, name + ".unsigned")
            with_version(program, source, major, minor)
            sign(ours, source, os.path.join(work, name + ".exe"))
            os.remove(source)
        sign(copy, program, os.path.join(work, "name-copy.exe"))
        sign(other, program, os.path.join(work, "other.exe"))

        tampered = os.path.join(work, "tampered.exe")
        shutil.copyfile(os.path.join(work, "update.exe"), tampered)
        with open(tampered, "r+b") as f:
            f.seek(0x1000)
            byte = f.read(1)[0]
            f.seek(0x1000)
            f.write(bytes([byte ^ 0xFF]))
        shutil.copyfile(program, os.path.join(work, "unsigned.exe"))
        os.remove(rebuilt)

        if os.path.isdir(out):
            shutil.rmtree(out)
        os.replace(work, out)
    finally:
        if os.path.isdir(work):
            shutil.rmtree(work)


if __name__ == "__main__":
    main()
