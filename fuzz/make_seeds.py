#!/usr/bin/env python3
"""Writes small tables for the fuzzer to start from, each close to one edge of the format."""
import os
import struct
import sys

HEADER_SIZE = 32
DESCRIPTOR_SIZE = 32
TERMINATOR = 0x0D
NAME_AREA_SIZE = 13
END_OF_FILE = 0x1A
MAX_FIELDS = 32767


def descriptor(name, kind, length, decimals=0):
    raw = name.encode("ascii")[:11].ljust(11, b"\0")
    return raw + kind.encode("ascii") + b"\0" * 4 + bytes([length, decimals]) + b"\0" * 14


def width(kind, length, decimals):
    return length + 256 * decimals if kind == "C" else length


def table(fields, records, count=None, header_length=None, record_length=None, name=b"SEEDS",
          tail=b"\x1a", year=11, month=7, day=25):
    """fields: (name, kind, length, decimals); records: bytes of the packed fields."""
    layout = b"".join(descriptor(*f) for f in fields)
    natural_header = HEADER_SIZE + len(layout) + 1 + NAME_AREA_SIZE
    natural_record = 1 + sum(width(f[1], f[2], f[3]) for f in fields)
    header = struct.pack("<BBBBiHH", 0x03, year, month, day,
                         len(records) if count is None else count,
                         (natural_header if header_length is None else header_length) & 0xFFFF,
                         (natural_record if record_length is None else record_length) & 0xFFFF)
    header += b"\0" * (HEADER_SIZE - len(header))
    area = name[:NAME_AREA_SIZE].ljust(NAME_AREA_SIZE, b"\0")
    body = b"".join(b" " + r for r in records)
    return header + layout + bytes([TERMINATOR]) + area + body + tail


def seeds():
    every_kind = [("NAME", "C", 10, 0), ("AMOUNT", "N", 8, 2), ("BORN", "D", 8, 0),
                  ("RATE", "F", 6, 3), ("RATIO", "B", 8, 0), ("COUNT", "I", 4, 0),
                  ("ACTIVE", "L", 1, 0), ("NOTES", "M", 10, 0), ("STAMP", "T", 8, 0),
                  ("PRICE", "Y", 8, 4)]
    row = (b"ABC       " + b"   12.50" + b"20110725" + b" 1.500" + struct.pack("<d", 1.5) +
           struct.pack("<i", -7) + b"T" + b"         1" + b"\0" * 8 + b"\0" * 8)
    blank = b" " * len(row)
    yield "every_kind.dbf", table(every_kind, [row, blank])
    yield "long_character.dbf", table([("TEXT", "C", 44, 1)], [b"x" * 300])
    yield "wide_character.dbf", table([("TEXT", "C", 255, 0), ("TAIL", "C", 1, 0)], [b"y" * 256])
    yield "wide_number.dbf", table([("BIG", "N", 200, 0), ("TAIL", "L", 1, 0)], [b"9" * 200 + b"F"])
    yield "odd_date.dbf", table([("WHEN", "D", 10, 0), ("ALSO", "D", 8, 1)], [b"2011-07-25" + b"x" * 264])
    yield "huge_count.dbf", table([("A", "C", 4, 0)], [b"abcd"], count=2147483647)
    yield "negative_count.dbf", table([("A", "C", 4, 0)], [b"abcd"], count=-1)
    yield "zero_record_length.dbf", table([("A", "N", 3, 0)], [b"123"], count=100000, record_length=0)
    yield "header_past_end.dbf", table([("A", "C", 4, 0)], [b"abcd"], header_length=65535)
    yield "short_last_record.dbf", table([("A", "C", 4, 0), ("B", "B", 8, 0)], [b"abcd" + b"\0" * 8, b"ab"],
                                         tail=b"")
    yield "full_name.dbf", table([("ELEVENCHARS", "C", 3, 0)], [b"abc"], name=b"THIRTEENCHARS")
    yield "high_date_bytes.dbf", table([("A", "L", 1, 0)], [b"?"], year=200, month=255, day=128)
    yield "no_fields.dbf", bytes(HEADER_SIZE) + bytes([TERMINATOR]) + bytes(NAME_AREA_SIZE)
    yield "no_terminator.dbf", bytes(HEADER_SIZE) + descriptor("A", "C", 1)
    yield "short_name_area.dbf", table([("A", "C", 1, 0)], [], name=b"", tail=b"")[:HEADER_SIZE * 2 + 4]
    many = [("F%d" % i, "CNDL"[i % 4], 1, 0) for i in range(MAX_FIELDS)]
    yield "most_fields.dbf", table(many, [b"x" * MAX_FIELDS])
    yield "too_many_fields.dbf", table(many + [("LAST", "C", 1, 0)], [b"x" * (MAX_FIELDS + 1)])


# The script that may follow a table (fuzz/fuzz_input.h): the ANSI code page, the .cpg, and
# the owner's changes between paints.
SCRIPT_MARKER = b"\x1a#ZAVRIK#"
ANSI_CODE_PAGES = [1252, 1250, 1251, 1253, 1254, 1255, 1256, 1257, 1258, 874, 932, 936, 949, 950, 65001]
CODE_PAGE_NAME_COUNT = 27  # the names fuzz_input.cpp lists
APPEND, GROW, CUT, WRITE, PAINT, LOOK, REMOVE, FAIL = range(8)
# fuzz_input.cpp's failing calls (the stand-in's) and errors, by index; ANY_CALL fails any.
CREATE_FILE, GET_FILE_SIZE, CREATE_FILE_MAPPING, MAP_VIEW, ANY_CALL = 0, 1, 4, 5, 8
ACCESS_DENIED, NOT_ENOUGH_MEMORY, STALE_SIZE = 0, 1, 8
KEEP_HELD = 1
HEADER_DATE = 1
HEADER_COUNT = 4
HEADER_LENGTHS = 8
DESCRIPTOR_KIND = HEADER_SIZE + 11
DESCRIPTOR_LENGTH = HEADER_SIZE + 16


def u16(value):
    return struct.pack("<H", value)


def append(data):
    return bytes([APPEND, len(data)]) + data


def grow(copies, size):
    return bytes([GROW, copies]) + u16(size)


def cut(count):
    return bytes([CUT]) + u16(count)


def write(offset, data):
    return bytes([WRITE]) + u16(offset) + bytes([len(data)]) + data


def paint(keep_held=False):
    return bytes([PAINT, KEEP_HELD if keep_held else 0])


def look():
    return bytes([LOOK])


def remove():
    return bytes([REMOVE])


def fail(call, nth=1, error=ACCESS_DENIED):
    return bytes([FAIL, call, nth - 1, error])


def scripted(table_bytes, ansi, cpg=None, changes=b""):
    """cpg: None, the index of a name, or raw bytes."""
    if cpg is None:
        cpg_bytes = bytes([0])
    elif isinstance(cpg, int):
        cpg_bytes = bytes([1 + 3 * cpg])
    else:
        cpg_bytes = bytes([2, len(cpg)]) + cpg
    return table_bytes + SCRIPT_MARKER + bytes([ANSI_CODE_PAGES.index(ansi)]) + cpg_bytes + changes


def scripted_seeds():
    fields = [("NOMBRE", "C", 10, 0), ("IMPORTE", "N", 8, 2)]
    rows = [b"Pi\xa4ones    12.50", b"Caf\xe9       0.95"]
    record = 1 + 10 + 8
    shop = table(fields, rows, tail=b"")
    yield "script_grown.dbf", scripted(shop, 65001, 3, grow(3, record) + write(HEADER_COUNT, struct.pack("<i", 5)) +
                                       write(HEADER_DATE, bytes([24, 5, 20])) + paint())
    yield "script_shrunk.dbf", scripted(shop, 1251, b"\xef\xbb\xbf CP866\r\nextra",
                                        cut(record) + paint() + cut(1) + paint(True) +
                                        write(HEADER_COUNT, struct.pack("<i", 1)) + paint())
    yield "script_header.dbf", scripted(shop, 932, None, write(HEADER_DATE, bytes([125, 12, 31])) + paint() +
                                        write(HEADER_LENGTHS, u16(HEADER_SIZE + 2 * DESCRIPTOR_SIZE)) +
                                        paint(True) + write(HEADER_LENGTHS + 2, u16(record + 1)) + paint())
    vietnamese = table([("TEN", "C", 12, 0)], [b"H\xe0 N\xf4i     "], tail=b"")
    yield "script_structure.dbf", scripted(vietnamese, 1258, 12, write(DESCRIPTOR_KIND, b"N") + paint(True) +
                                           write(DESCRIPTOR_LENGTH, bytes([6])) + paint() +
                                           write(HEADER_SIZE, b"NUEVO\0") + paint())
    yield "script_looks.dbf", scripted(shop, 1252, 0, look() * 6 + write(len(shop) - record + 1, b"X") +
                                       look() * 6 + paint())
    yield "script_removed.dbf", scripted(shop, 1250, None, remove() + look() + paint() + append(b"\x1a") +
                                         paint() + look())
    yield "script_failures.dbf", scripted(shop, 1250, 4, fail(MAP_VIEW, 1, NOT_ENOUGH_MEMORY) + paint(True) +
                                          cut(record) + fail(GET_FILE_SIZE, 1, STALE_SIZE) + paint() +
                                          fail(ANY_CALL, 2) + look() + fail(CREATE_FILE) + paint())
    for ansi in ANSI_CODE_PAGES:
        yield "script_ansi_%d.dbf" % ansi, scripted(shop, ansi)
    for name in range(CODE_PAGE_NAME_COUNT):
        yield "script_cpg_%d.dbf" % name, scripted(shop, 65001, name)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "seeds"
    os.makedirs(folder, exist_ok=True)
    for name, data in list(seeds()) + list(scripted_seeds()):
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
