#!/usr/bin/env python3
"""Dumps an MS-NRBF (.NET BinaryFormatter) stream record by record.

A second, separate reading of the format, used by the tests to check that what the game writes is a
standard stream: every record must parse, every reference must name an object of the stream, every
ClassWithId must name earlier metadata, and the stream must end with MessageEnd and nothing after.

Usage: nrbf_dump.py FILE      prints one line per record (nested values indented); exit status 0
                              when the stream is well formed, 1 with a message on standard error
                              when it is not.
"""

import struct
import sys

PRIMITIVES = {
    1: ("Boolean", "<?", 1), 2: ("Byte", "<B", 1), 3: ("Char", None, 0), 5: ("Decimal", None, 0),
    6: ("Double", "<d", 8), 7: ("Int16", "<h", 2), 8: ("Int32", "<i", 4), 9: ("Int64", "<q", 8),
    10: ("SByte", "<b", 1), 11: ("Single", "<f", 4), 12: ("TimeSpan", "<q", 8), 13: ("DateTime", "<q", 8),
    14: ("UInt16", "<H", 2), 15: ("UInt32", "<I", 4), 16: ("UInt64", "<Q", 8),
}
BINARY_TYPES = ["Primitive", "String", "Object", "SystemClass", "Class", "ObjectArray", "StringArray",
                "PrimitiveArray"]
RECORD_NAMES = {
    0: "SerializedStreamHeader", 1: "ClassWithId", 2: "SystemClassWithMembers", 3: "ClassWithMembers",
    4: "SystemClassWithMembersAndTypes", 5: "ClassWithMembersAndTypes", 6: "BinaryObjectString",
    7: "BinaryArray", 8: "MemberPrimitiveTyped", 9: "MemberReference", 10: "ObjectNull", 11: "MessageEnd",
    12: "BinaryLibrary", 13: "ObjectNullMultiple256", 14: "ObjectNullMultiple", 15: "ArraySinglePrimitive",
    16: "ArraySingleObject", 17: "ArraySingleString",
}


class BadStream(Exception):
    pass


class Dumper:
    def __init__(self, data):
        self.data = data
        self.pos = 0
        self.lines = []
        self.ids = set()
        self.references = []
        self.metadata = {}   # object id -> (class name, member names, member types)
        self.libraries = {}

    # --- raw reading -------------------------------------------------------------------------
    def take(self, count):
        if count < 0 or self.pos + count > len(self.data):
            raise BadStream("stream ends early at byte %d (wanted %d bytes)" % (self.pos, count))
        chunk = self.data[self.pos:self.pos + count]
        self.pos += count
        return chunk

    def unpack(self, fmt, size):
        return struct.unpack(fmt, self.take(size))[0]

    def byte(self):
        return self.unpack("<B", 1)

    def int32(self):
        return self.unpack("<i", 4)

    def text(self):
        length = 0
        shift = 0
        for index in range(5):
            part = self.byte()
            length |= (part & 0x7F) << shift
            shift += 7
            if not part & 0x80:
                break
            if index == 4:
                raise BadStream("string length longer than five bytes")
        raw = self.take(length)
        try:
            return raw.decode("utf-8")
        except UnicodeDecodeError as error:
            raise BadStream("string is not UTF-8: %s" % error)

    def primitive(self, code):
        if code not in PRIMITIVES:
            raise BadStream("bad primitive type %d at byte %d" % (code, self.pos))
        name, fmt, size = PRIMITIVES[code]
        if code == 3:
            first = self.byte()
            extra = 0 if first < 0x80 else 1 if first < 0xE0 else 2 if first < 0xF0 else 3
            return name, (bytes([first]) + self.take(extra)).decode("utf-8")
        if code == 5:
            return name, self.text()
        return name, self.unpack(fmt, size)

    # --- records -------------------------------------------------------------------------------
    def emit(self, depth, line):
        self.lines.append("  " * depth + line)

    def new_id(self, object_id):
        if object_id in self.ids:
            raise BadStream("object id %d used twice" % object_id)
        self.ids.add(object_id)

    def type_info(self, count):
        kinds = [self.byte() for _ in range(count)]
        infos = []
        for kind in kinds:
            if kind >= len(BINARY_TYPES):
                raise BadStream("bad binary type %d" % kind)
            if kind in (0, 7):
                code = self.byte()
                if code not in PRIMITIVES:
                    raise BadStream("bad primitive type %d" % code)
                infos.append((kind, code))
            elif kind == 3:
                infos.append((kind, self.text()))
            elif kind == 4:
                infos.append((kind, (self.text(), self.int32())))
            else:
                infos.append((kind, None))
        return infos

    def describe_type(self, info):
        kind, extra = info
        name = BINARY_TYPES[kind]
        if kind in (0, 7):
            return "%s(%s)" % (name, PRIMITIVES[extra][0])
        if kind == 3:
            return "%s(%s)" % (name, extra)
        if kind == 4:
            return "%s(%s, library %d)" % (name, extra[0], extra[1])
        return name

    def record(self, depth, expect_value=False):
        """Reads one record; returns the number of array slots it fills (null runs fill many)."""
        start = self.pos
        kind = self.byte()
        name = RECORD_NAMES.get(kind)
        if name is None:
            raise BadStream("unknown record type %d at byte %d" % (kind, start))
        if kind == 12:
            library_id = self.int32()
            library = self.text()
            if library_id in self.libraries:
                raise BadStream("library %d defined twice" % library_id)
            self.libraries[library_id] = library
            self.emit(depth, "BinaryLibrary id=%d name=%s" % (library_id, library))
            return self.record(depth, expect_value)
        if kind in (2, 3, 4, 5):
            object_id = self.int32()
            class_name = self.text()
            count = self.int32()
            if count < 0 or count > len(self.data):
                raise BadStream("bad member count %d" % count)
            members = [self.text() for _ in range(count)]
            types = self.type_info(count) if kind in (4, 5) else [(2, None)] * count
            library = None
            if kind in (3, 5):
                library = self.int32()
                if library not in self.libraries:
                    raise BadStream("class %s names unknown library %d" % (class_name, library))
            self.new_id(object_id)
            self.metadata[object_id] = (class_name, members, types)
            suffix = "" if library is None else " library=%d" % library
            self.emit(depth, "%s id=%d class=%s%s members=%s" % (name, object_id, class_name, suffix,
                                                                 ",".join(members)))
            self.members(depth + 1, members, types)
            return 1
        if kind == 1:
            object_id = self.int32()
            metadata_id = self.int32()
            if metadata_id not in self.metadata:
                raise BadStream("ClassWithId %d names unknown metadata %d" % (object_id, metadata_id))
            self.new_id(object_id)
            class_name, members, types = self.metadata[metadata_id]
            self.emit(depth, "ClassWithId id=%d metadata=%d class=%s" % (object_id, metadata_id, class_name))
            self.members(depth + 1, members, types)
            return 1
        if kind == 6:
            object_id = self.int32()
            value = self.text()
            self.new_id(object_id)
            self.emit(depth, "BinaryObjectString id=%d value=%r" % (object_id, value))
            return 1
        if kind == 7:
            object_id = self.int32()
            array_kind = self.byte()
            rank = self.int32()
            if rank < 1 or rank > 32:
                raise BadStream("bad rank %d" % rank)
            lengths = [self.int32() for _ in range(rank)]
            if array_kind in (3, 4, 5):
                [self.int32() for _ in range(rank)]
            info = self.type_info(1)[0]
            self.new_id(object_id)
            total = 1
            for length in lengths:
                if length < 0:
                    raise BadStream("negative array length")
                total *= length
            self.emit(depth, "BinaryArray id=%d kind=%d lengths=%s element=%s" % (
                object_id, array_kind, lengths, self.describe_type(info)))
            self.elements(depth + 1, total, info)
            return 1
        if kind in (15, 16, 17):
            object_id = self.int32()
            length = self.int32()
            if length < 0:
                raise BadStream("negative array length")
            self.new_id(object_id)
            if kind == 15:
                code = self.byte()
                if code not in PRIMITIVES:
                    raise BadStream("bad primitive type %d" % code)
                values = [self.primitive(code)[1] for _ in range(length)]
                self.emit(depth, "ArraySinglePrimitive id=%d type=%s values=%s" % (
                    object_id, PRIMITIVES[code][0], values))
            else:
                self.emit(depth, "%s id=%d length=%d" % (name, object_id, length))
                self.elements(depth + 1, length, (2, None))
            return 1
        if kind == 8:
            type_name, value = self.primitive(self.byte())
            self.emit(depth, "MemberPrimitiveTyped %s=%r" % (type_name, value))
            return 1
        if kind == 9:
            target = self.int32()
            self.references.append(target)
            self.emit(depth, "MemberReference ref=%d" % target)
            return 1
        if kind == 10:
            self.emit(depth, "ObjectNull")
            return 1
        if kind in (13, 14):
            count = self.byte() if kind == 13 else self.int32()
            self.emit(depth, "%s count=%d" % (name, count))
            return count
        raise BadStream("record %s not expected at byte %d" % (name, start))

    def members(self, depth, names, types):
        for member, info in zip(names, types):
            kind, extra = info
            if kind == 0:
                type_name, value = self.primitive(extra)
                self.emit(depth, "%s: %s=%r" % (member, type_name, value))
            else:
                self.emit(depth, "%s: %s" % (member, self.describe_type(info)))
                if self.record(depth + 1, True) != 1:
                    raise BadStream("null run used as member %s" % member)

    def elements(self, depth, count, info):
        kind, extra = info
        done = 0
        while done < count:
            if kind == 0:
                type_name, value = self.primitive(extra)
                self.emit(depth, "%s=%r" % (type_name, value))
                done += 1
            else:
                done += self.record(depth, True)
        if done != count:
            raise BadStream("null run overruns its array")

    def dump(self):
        if self.byte() != 0:
            raise BadStream("no SerializedStreamHeader")
        root, header, major, minor = struct.unpack("<iiii", self.take(16))
        self.emit(0, "SerializedStreamHeader root=%d header=%d version=%d.%d" % (root, header, major, minor))
        if (major, minor) != (1, 0):
            raise BadStream("unexpected version %d.%d" % (major, minor))
        while True:
            if self.pos >= len(self.data):
                raise BadStream("no MessageEnd")
            if self.data[self.pos] == 11:
                self.pos += 1
                self.emit(0, "MessageEnd")
                break
            self.record(0)
        if self.pos != len(self.data):
            raise BadStream("%d bytes after MessageEnd" % (len(self.data) - self.pos))
        for target in self.references:
            if target not in self.ids:
                raise BadStream("reference to missing object %d" % target)
        if root not in self.ids:
            raise BadStream("root object %d missing" % root)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], "rb") as source:
        data = source.read()
    dumper = Dumper(data)
    try:
        dumper.dump()
    except BadStream as error:
        sys.stdout.write("\n".join(dumper.lines) + "\n")
        sys.stderr.write("bad stream: %s\n" % error)
        return 1
    sys.stdout.write("\n".join(dumper.lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
