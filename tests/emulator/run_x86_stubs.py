#!/usr/bin/python3
"""Runs the 32-bit callback stubs the library writes in a CPU emulator.

    run_x86_stubs.py RUNNER... X86_STUB_BYTES_EXE

The stub and epilogue bytes come from the library itself (x86_stub_bytes, run through the given
runner, e.g. the Wine wrapper). Each stub is entered as Windows would enter a callback: its
arguments and a return address on the stack, the caller's registers and FPU control word set.
The bound operation is a few instructions that clobber what a callee may clobber and return a
known result, once with a plain ret and once releasing its own arguments. Checked: the operation
sees the handle cell (holding the object) in front of the caller's words; the result comes back
in EAX:EDX; the caller's EBX, ESI, EDI, EBP and FPU control word survive; and the stub removes
exactly the caller's words (none in caller-cleans mode). A floating-point result leaves the stub
as the default convention returns one, in ST0: an operation that loads a float returns, and the
caller finds the value on top of an FPU stack that holds nothing else. Exit status 1 on any
failure.
"""

import struct
import subprocess
import sys

from unicorn import UC_ARCH_X86, UC_HOOK_CODE, UC_MODE_32, UC_PROT_ALL, Uc
from unicorn import x86_const as reg

STUB, EPILOGUE, OPERATION, RETURN_TO = 0x100000, 0x200000, 0x300000, 0x400000
OBJECT = 0x00501234
STACK, STACK_SIZE = 0x800000, 0x100000
WORD_COUNTS = ["0", "1", "4", "31", "4c"]

CALLER = {reg.UC_X86_REG_EBX: 0x11111111, reg.UC_X86_REG_ESI: 0x22222222,
          reg.UC_X86_REG_EDI: 0x33333333, reg.UC_X86_REG_EBP: 0x0EB0EB00}
CALLER_FPCW = 0x0C7F  # rounding toward zero: not the initial state
RESULT_EAX, RESULT_EDX = 0x600D0000, 0x0EDC0DE0


def operation(release_words):
    """Clobbers EBX, ESI, EDI and the FPU control word, sets EAX:EDX and returns."""
    code = b"\xbb" + struct.pack("<I", 0xBADBAD01)          # mov ebx, ...
    code += b"\xbe" + struct.pack("<I", 0xBADBAD02)         # mov esi, ...
    code += b"\xbf" + struct.pack("<I", 0xBADBAD03)         # mov edi, ...
    code += b"\x68" + struct.pack("<I", 0x0F7F) + b"\xd9\x2c\x24\x59"  # push; fldcw [esp]; pop ecx
    code += b"\xb8" + struct.pack("<I", RESULT_EAX)         # mov eax, ...
    code += b"\xba" + struct.pack("<I", RESULT_EDX)         # mov edx, ...
    if release_words:
        code += b"\xc2" + struct.pack("<H", 4 * release_words)  # ret n
    else:
        code += b"\xc3"                                     # ret
    return code


FLOAT_RESULT = 2.75
FLOAT_CONSTANT, FLOAT_STORE = OPERATION + 0x800, RETURN_TO + 0x800


def float_operation():
    """Loads a float into ST0 and returns, as a function with a float result does."""
    return b"\xd9\x05" + struct.pack("<I", FLOAT_CONSTANT) + b"\xc3"  # fld dword [c]; ret


def library_bytes(runner):
    out = subprocess.run(runner + ["%x" % OBJECT, "%x" % OPERATION, "%x" % EPILOGUE] + WORD_COUNTS,
                         check=True, capture_output=True, text=True, timeout=120).stdout
    epilogue, stubs = None, {}
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[0] == "epilogue":
            epilogue = bytes.fromhex(fields[2])
        elif len(fields) == 3 and fields[0] == "stub":
            stubs[fields[1]] = bytes.fromhex(fields[2])
    if epilogue is None or set(stubs) != set(WORD_COUNTS):
        sys.exit("x86_stub_bytes printed no usable table:\n" + out)
    return epilogue, stubs


def run_case(epilogue, stub, words, caller_cleans, release_words):
    """Returns a list of failures, empty when the call went as a callback's must."""
    uc = Uc(UC_ARCH_X86, UC_MODE_32)
    for base in (STUB, EPILOGUE, OPERATION, RETURN_TO):
        uc.mem_map(base, 0x1000, UC_PROT_ALL)
    uc.mem_map(STACK, STACK_SIZE, UC_PROT_ALL)
    uc.mem_write(STUB, stub)
    uc.mem_write(EPILOGUE, epilogue)
    uc.mem_write(OPERATION, operation(release_words))
    uc.mem_write(RETURN_TO, b"\xf4")  # hlt: never run, the emulation stops before it

    arguments = [0xA0000000 + 0x01010101 * i for i in range(words)]
    esp = STACK + STACK_SIZE // 2
    uc.mem_write(esp, struct.pack("<%dI" % (words + 1), RETURN_TO, *arguments))
    uc.reg_write(reg.UC_X86_REG_ESP, esp)
    for r, value in CALLER.items():
        uc.reg_write(r, value)
    uc.reg_write(reg.UC_X86_REG_FPCW, CALLER_FPCW)

    seen = {}

    def on_operation(uc, address, size, user):
        if address != OPERATION or seen:
            return
        top = uc.reg_read(reg.UC_X86_REG_ESP)
        values = struct.unpack("<%dI" % (words + 2), uc.mem_read(top, 4 * (words + 2)))
        seen["return"], handle, seen["arguments"] = values[0], values[1], list(values[2:])
        seen["object"] = struct.unpack("<I", uc.mem_read(handle, 4))[0]
        seen["fpcw"] = uc.reg_read(reg.UC_X86_REG_FPCW)

    uc.hook_add(UC_HOOK_CODE, on_operation, begin=OPERATION, end=OPERATION)
    uc.emu_start(STUB, RETURN_TO, count=100000)

    failures = []

    def expect(what, got, wanted):
        if got != wanted:
            failures.append("%s: %s, wanted %s" % (what, fmt(got), fmt(wanted)))

    expect("returned to", uc.reg_read(reg.UC_X86_REG_EIP), RETURN_TO)
    if not seen:
        return failures + ["the operation was never entered"]
    expect("operation returns into", seen["return"], EPILOGUE)
    expect("object in the handle cell", seen["object"], OBJECT)
    expect("arguments behind the handle", seen["arguments"], arguments)
    expect("FPU control word inside", seen["fpcw"], 0x037F)
    expect("EAX", uc.reg_read(reg.UC_X86_REG_EAX), RESULT_EAX)
    expect("EDX", uc.reg_read(reg.UC_X86_REG_EDX), RESULT_EDX)
    for r, value in CALLER.items():
        expect("register %d kept" % r, uc.reg_read(r), value)
    expect("FPU control word kept", uc.reg_read(reg.UC_X86_REG_FPCW), CALLER_FPCW)
    removed = 0 if caller_cleans else 4 * words
    expect("ESP after return", uc.reg_read(reg.UC_X86_REG_ESP), esp + 4 + removed)
    return failures


def run_float_case(epilogue, stub, words):
    """Returns a list of failures, empty when the float came back in ST0 alone."""
    uc = Uc(UC_ARCH_X86, UC_MODE_32)
    for base in (STUB, EPILOGUE, OPERATION, RETURN_TO):
        uc.mem_map(base, 0x1000, UC_PROT_ALL)
    uc.mem_map(STACK, STACK_SIZE, UC_PROT_ALL)
    uc.mem_write(STUB, stub)
    uc.mem_write(EPILOGUE, epilogue)
    uc.mem_write(OPERATION, float_operation())
    uc.mem_write(FLOAT_CONSTANT, struct.pack("<f", FLOAT_RESULT))
    # The caller stores and pops the result: fstp dword [store]; hlt.
    uc.mem_write(RETURN_TO, b"\xd9\x1d" + struct.pack("<I", FLOAT_STORE) + b"\xf4")
    esp = STACK + STACK_SIZE // 2
    uc.mem_write(esp, struct.pack("<%dI" % (words + 1), RETURN_TO, *([7] * words)))
    uc.reg_write(reg.UC_X86_REG_ESP, esp)
    uc.reg_write(reg.UC_X86_REG_FPCW, CALLER_FPCW)
    uc.emu_start(STUB, RETURN_TO, count=100000)
    failures = []
    if uc.reg_read(reg.UC_X86_REG_EIP) != RETURN_TO:
        return ["never returned to the caller"]
    top_after_return = (uc.reg_read(reg.UC_X86_REG_FPSW) >> 11) & 7
    if top_after_return != 7:
        failures.append("FPU stack top after return: %d, wanted 7 (one value)" % top_after_return)
    uc.emu_start(RETURN_TO, RETURN_TO + 6)
    stored = struct.unpack("<f", uc.mem_read(FLOAT_STORE, 4))[0]
    if stored != FLOAT_RESULT:
        failures.append("ST0 held %r, wanted %r" % (stored, FLOAT_RESULT))
    if (uc.reg_read(reg.UC_X86_REG_FPSW) >> 11) & 7 != 0:
        failures.append("the FPU stack is not empty after the caller's pop")
    if uc.reg_read(reg.UC_X86_REG_ESP) != esp + 4 + 4 * words:
        failures.append("ESP after return: %#x" % uc.reg_read(reg.UC_X86_REG_ESP))
    return failures


def fmt(value):
    if isinstance(value, list):
        return "[%s]" % ", ".join("%#x" % v for v in value)
    return "%#x" % value


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    epilogue, stubs = library_bytes(sys.argv[1:])
    failed = 0
    for name in WORD_COUNTS:
        words, caller_cleans = int(name.rstrip("c")), name.endswith("c")
        # The operation may release none of its arguments or all of them with the handle:
        # the epilogue unwinds from the stub's frame either way.
        for release_words in (0, words + 1):
            failures = run_case(epilogue, stubs[name], words, caller_cleans, release_words)
            label = "%s words%s, operation releases %d" % (
                words, " (caller cleans)" if caller_cleans else "", release_words)
            print("%s: %s" % (label, "ok" if not failures else "FAILED"))
            for failure in failures:
                print("    " + failure)
            failed += bool(failures)
    for name in ("1", "4"):
        failures = run_float_case(epilogue, stubs[name], int(name))
        print("%s words, a float result: %s" % (name, "ok" if not failures else "FAILED"))
        for failure in failures:
            print("    " + failure)
        failed += bool(failures)
    print("%d of %d calls failed" % (failed, 2 * len(WORD_COUNTS) + 2))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
