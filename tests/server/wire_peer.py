#!/usr/bin/python3
"""Reads frames our server and client encoded with the reference protobuf library.

Usage: wire_peer.py PROTOC PROTO_DIR WORK_DIR FRAMES_IN FRAMES_OUT

The .proto files are compiled with protoc into WORK_DIR. Every frame of FRAMES_IN
(records of: name length u16, name, byte length u32, bytes; little-endian) must
parse as the message it names with every required field present, and serialise
back to the very same bytes. FRAMES_OUT receives, for each frame, the same
message re-encoded here and a copy with every integer and boolean field changed,
for the other side to decode. Problems are printed one per line; the exit status
is 1 when there is any.
"""
import glob
import importlib
import os
import struct
import subprocess
import sys

from google.protobuf import descriptor


def read_frames(path):
    with open(path, "rb") as f:
        data = f.read()
    at = 0
    while at < len(data):
        (name_len,) = struct.unpack_from("<H", data, at)
        at += 2
        name = data[at:at + name_len].decode("ascii")
        at += name_len
        (length,) = struct.unpack_from("<I", data, at)
        at += 4
        yield name, data[at:at + length]
        at += length


def write_frame(out, name, payload):
    raw = name.encode("ascii")
    out.write(struct.pack("<H", len(raw)) + raw + struct.pack("<I", len(payload)) + payload)


INT_LIMITS = {
    descriptor.FieldDescriptor.TYPE_INT32: (-2**31, 2**31 - 1),
    descriptor.FieldDescriptor.TYPE_SINT32: (-2**31, 2**31 - 1),
    descriptor.FieldDescriptor.TYPE_INT64: (-2**63, 2**63 - 1),
    descriptor.FieldDescriptor.TYPE_SINT64: (-2**63, 2**63 - 1),
    descriptor.FieldDescriptor.TYPE_UINT32: (0, 2**32 - 1),
    descriptor.FieldDescriptor.TYPE_UINT64: (0, 2**64 - 1),
}


def changed(value, low, high):
    # A different value of the same type, kept in range.
    value = value + 1 if value < high else value - 1
    return max(low, min(high, value))


def mutate(msg):
    """Changes every integer and boolean field, in nested messages too; sizes stay as they are."""
    for field, value in msg.ListFields():
        repeated = field.label == descriptor.FieldDescriptor.LABEL_REPEATED
        if field.type == descriptor.FieldDescriptor.TYPE_MESSAGE:
            for sub in (value if repeated else [value]):
                mutate(sub)
        elif field.type == descriptor.FieldDescriptor.TYPE_BOOL and not repeated:
            setattr(msg, field.name, not value)
        elif field.type in INT_LIMITS:
            low, high = INT_LIMITS[field.type]
            if repeated:
                for i, item in enumerate(value):
                    value[i] = changed(item, low, high)
            else:
                setattr(msg, field.name, changed(value, low, high))


def main():
    protoc, proto_dir, work_dir, frames_in, frames_out = sys.argv[1:6]
    protos = sorted(glob.glob(os.path.join(proto_dir, "*.proto")))
    subprocess.run([protoc, "-I", proto_dir, "--python_out=" + work_dir] + protos, check=True)
    sys.path.insert(0, work_dir)
    classes = {}
    for proto in protos:
        module = importlib.import_module(os.path.basename(proto)[:-len(".proto")] + "_pb2")
        for name in module.DESCRIPTOR.message_types_by_name:
            classes[name] = getattr(module, name)

    problems = []
    count = 0
    with open(frames_out, "wb") as out:
        for name, payload in read_frames(frames_in):
            count += 1
            cls = classes.get(name)
            if cls is None:
                problems.append("%s: no such message in the .proto files" % name)
                continue
            msg = cls()
            try:
                msg.ParseFromString(payload)
            except Exception as error:  # the library names what it could not read
                problems.append("%s: does not parse: %s" % (name, error))
                continue
            if not msg.IsInitialized():
                problems.append("%s: missing required fields %s" % (name, msg.FindInitializationErrors()))
                continue
            again = msg.SerializeToString()
            if again != payload:
                problems.append("%s: re-encoded as %s, sent as %s" % (name, again.hex(), payload.hex()))
            write_frame(out, name, again)
            mutate(msg)
            write_frame(out, name, msg.SerializeToString())
    for line in problems[:50]:
        print(line)
    print("wire_peer: %d frames read, %d problems" % (count, len(problems)))
    return 1 if problems or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
