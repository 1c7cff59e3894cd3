#!/usr/bin/env python3
"""Writes datos.dbf, the example table: the products of a small grocer's shop.

A Visual FoxPro table (version 0x30) in code page 1252, as a Spanish shop's own files would
be: one field of each kind the viewer decodes (C, N, F, D, L, I, B and M), the memo field
holding block numbers into a memo file, and the shop's database container named in the
backlink area right behind the field descriptors. Run it from anywhere; it writes next to
itself.
"""

import os
import struct

VERSION = 0x30  # Visual FoxPro
LAST_CHANGE = (2024, 3, 15)
TABLE_HAS_MEMO = 0x02
CODE_PAGE_1252 = 0x03
DATABASE = b"tienda.dbc"
BACKLINK_SIZE = 263
TERMINATOR = 0x0D
END_OF_FILE = 0x1A
NOT_DELETED = b" "
ENCODING = "cp1252"

# Name, kind, length, decimal count.
FIELDS = [
    ("CODIGO", "C", 6, 0),
    ("PRODUCTO", "C", 12, 0),
    ("PRECIO", "N", 7, 2),
    ("PESO_KG", "F", 7, 3),
    ("ALTA", "D", 8, 0),
    ("OFERTA", "L", 1, 0),
    ("EXISTENCIA", "I", 4, 0),
    ("IVA", "B", 8, 0),
    ("NOTAS", "M", 4, 0),
]

# Code, product, price, weight, date added, on offer, stock, VAT rate, first memo block
# (0: no notes). Memo blocks of 64 bytes; the memo file's header fills blocks 0 to 7.
PRODUCTS = [
    ("A-0001", "Aceite oliva", 8.95, 1.0, "20230110", True, 48, 0.10, 8),
    ("A-0002", "Azafrán", 6.50, 0.002, "20230112", False, 15, 0.10, 9),
    ("C-0010", "Café molido", 4.25, 0.25, "20230203", True, 60, 0.10, 0),
    ("E-0003", "Espárragos", 3.10, 0.33, "20230315", False, 32, 0.10, 11),
    ("J-0007", "Jamón", 89.00, 7.5, "20231120", False, 4, 0.10, 12),
    ("M-0004", "Membrillo", 2.80, 0.4, "20230918", True, 25, 0.10, 0),
    ("P-0021", "Piñones", 5.75, 0.1, "20231005", False, 18, 0.10, 14),
    ("Q-0002", "Queso curado", 14.20, 1.0, "20230701", False, 9, 0.10, 15),
    ("T-0005", "Turrón duro", 7.40, 0.3, "20231201", True, 40, 0.10, 17),
    ("V-0012", "Vino tinto", 6.90, 0.75, "20230425", False, 36, 0.21, 0),
]


def descriptor(name, kind, length, decimals, displacement):
    # Name (11, NUL-padded), kind, displacement in the record, length, decimals, flags,
    # autoincrement (next value, step), reserved.
    return struct.pack(
        "<11scIBBB4sB8s",
        name.encode("ascii"), kind.encode("ascii"), displacement, length, decimals, 0, b"", 0, b"")


def header(record_count, header_length, record_length):
    year, month, day = LAST_CHANGE
    return struct.pack(
        "<BBBBIHH16sBB2s",
        VERSION, year - 1900, month, day, record_count, header_length, record_length,
        b"", TABLE_HAS_MEMO, CODE_PAGE_1252, b"")


def number(value, length, decimals):
    return ("%*.*f" % (length, decimals, value)).encode("ascii")


def record(product):
    code, name, price, weight, added, offer, stock, vat, memo = product
    return b"".join([
        NOT_DELETED,
        code.encode(ENCODING).ljust(6),
        name.encode(ENCODING).ljust(12),
        number(price, 7, 2),
        number(weight, 7, 3),
        added.encode("ascii"),
        b"T" if offer else b"F",
        struct.pack("<i", stock),
        struct.pack("<d", vat),
        struct.pack("<I", memo),
    ])


def table():
    descriptors = b""
    displacement = 1
    for name, kind, length, decimals in FIELDS:
        descriptors += descriptor(name, kind, length, decimals, displacement)
        displacement += length
    record_length = displacement
    header_length = 32 + len(descriptors) + 1 + BACKLINK_SIZE
    records = b"".join(record(product) for product in PRODUCTS)
    assert len(records) == record_length * len(PRODUCTS)
    backlink = DATABASE.ljust(BACKLINK_SIZE, b"\0")
    return (header(len(PRODUCTS), header_length, record_length) + descriptors + bytes([TERMINATOR]) +
            backlink + records + bytes([END_OF_FILE]))


def main():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "datos.dbf")
    with open(path, "wb") as out:
        out.write(table())


if __name__ == "__main__":
    main()
