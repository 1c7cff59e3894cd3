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


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "seeds"
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
