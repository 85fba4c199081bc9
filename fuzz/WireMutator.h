#pragma once
// Changes one field of an encoded protobuf record without knowing its schema: the record is
// split into its fields (nested records and packed numbers followed down a few levels), one
// number, text or field is picked and changed, and the record is written again. The fuzz
// target uses it to turn the server's real notices into believable wrong ones (a chair, a
// card, a count or an amount out of range, a field lost or doubled).
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace wiremut {

enum WireType { kVarint = 0, kFixed64 = 1, kBytes = 2, kFixed32 = 5 };

struct Field {
    uint32_t number = 0;
    int wire = kVarint;
    uint64_t value = 0;            // varint and fixed values
    std::vector<uint8_t> bytes;    // length-delimited, as read
    std::vector<Field> children;   // a nested record, when the bytes parse as one
    std::vector<uint64_t> packed;  // packed numbers, when the bytes parse as varints only
    enum { kRaw, kRecord, kPacked } shape = kRaw;
};

inline bool readVarint(const uint8_t*& at, const uint8_t* end, uint64_t& out) {
    out = 0;
    for (int shift = 0; shift < 64 && at < end; shift += 7) {
        const uint8_t b = *at++;
        out |= static_cast<uint64_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) return true;
    }
    return false;
}

inline void writeVarint(std::vector<uint8_t>& out, uint64_t v) {
    do {
        out.push_back(static_cast<uint8_t>((v & 0x7f) | (v > 0x7f ? 0x80 : 0)));
        v >>= 7;
    } while (v);
}

inline bool parse(const uint8_t* at, const uint8_t* end, std::vector<Field>& out, int depth);

inline void shapeBytes(Field& f, int depth) {
    const uint8_t* begin = f.bytes.data();
    const uint8_t* end = begin + f.bytes.size();
    if (f.bytes.empty()) return;
    if (depth < 4 && parse(begin, end, f.children, depth + 1) && !f.children.empty()) {
        f.shape = Field::kRecord;
        return;
    }
    f.children.clear();
    const uint8_t* at = begin;
    while (at < end) {
        uint64_t v;
        if (!readVarint(at, end, v)) {
            f.packed.clear();
            return;
        }
        f.packed.push_back(v);
    }
    f.shape = Field::kPacked;
}

inline bool parse(const uint8_t* at, const uint8_t* end, std::vector<Field>& out, int depth) {
    while (at < end) {
        uint64_t key;
        if (!readVarint(at, end, key)) return false;
        Field f;
        f.number = static_cast<uint32_t>(key >> 3);
        f.wire = static_cast<int>(key & 7);
        if (f.number == 0) return false;
        switch (f.wire) {
            case kVarint:
                if (!readVarint(at, end, f.value)) return false;
                break;
            case kFixed64:
            case kFixed32: {
                const size_t n = f.wire == kFixed64 ? 8 : 4;
                if (static_cast<size_t>(end - at) < n) return false;
                for (size_t i = 0; i < n; ++i) f.value |= static_cast<uint64_t>(at[i]) << (8 * i);
                at += n;
                break;
            }
            case kBytes: {
                uint64_t len;
                if (!readVarint(at, end, len) || len > static_cast<uint64_t>(end - at)) return false;
                f.bytes.assign(at, at + len);
                at += len;
                shapeBytes(f, depth);
                break;
            }
            default:
                return false;
        }
        out.push_back(std::move(f));
    }
    return true;
}

inline void write(const std::vector<Field>& fields, std::vector<uint8_t>& out) {
    for (const Field& f : fields) {
        writeVarint(out, (static_cast<uint64_t>(f.number) << 3) | static_cast<uint64_t>(f.wire));
        switch (f.wire) {
            case kVarint:
                writeVarint(out, f.value);
                break;
            case kFixed64:
            case kFixed32:
                for (int i = 0; i < (f.wire == kFixed64 ? 8 : 4); ++i)
                    out.push_back(static_cast<uint8_t>(f.value >> (8 * i)));
                break;
            default: {
                std::vector<uint8_t> body;
                if (f.shape == Field::kRecord) {
                    write(f.children, body);
                } else if (f.shape == Field::kPacked) {
                    for (uint64_t v : f.packed) writeVarint(body, v);
                } else {
                    body = f.bytes;
                }
                writeVarint(out, body.size());
                out.insert(out.end(), body.begin(), body.end());
            }
        }
    }
}

// A place a change can land: a number (a field's own or one packed element) or a whole field.
struct Spot {
    std::vector<Field>* parent = nullptr;
    size_t index = 0;
    int packedIndex = -1;  // >= 0: that element of the field's packed numbers
};

inline void collect(std::vector<Field>& fields, std::vector<Spot>& spots) {
    for (size_t i = 0; i < fields.size(); ++i) {
        Field& f = fields[i];
        spots.push_back({&fields, i, -1});
        if (f.shape == Field::kRecord) collect(f.children, spots);
        if (f.shape == Field::kPacked)
            for (size_t k = 0; k < f.packed.size(); ++k) spots.push_back({&fields, i, static_cast<int>(k)});
    }
}

// Numbers that reach the edges of chairs, cards, counts, states and amounts; negative ones as
// an int32 or int64 varint carries them, and a few as zigzag (sint32) would.
inline uint64_t edgeValue(uint8_t pick) {
    static const int64_t kValues[] = {-1,
                                      0,
                                      1,
                                      2,
                                      3,
                                      4,
                                      5,
                                      6,
                                      7,
                                      8,
                                      9,
                                      10,
                                      12,
                                      13,
                                      14,
                                      20,
                                      51,
                                      52,
                                      53,
                                      54,
                                      63,
                                      64,
                                      100,
                                      127,
                                      128,
                                      255,
                                      256,
                                      1000,
                                      -2,
                                      -7,
                                      -52,
                                      -100,
                                      1000000,
                                      2147483647,
                                      -2147483647 - 1,
                                      std::numeric_limits<int64_t>::max(),
                                      std::numeric_limits<int64_t>::min(),
                                      4294967295LL,
                                      1LL << 40};
    constexpr size_t kCount = sizeof(kValues) / sizeof(kValues[0]);
    if (pick >= 0xf0) return static_cast<uint64_t>(pick & 0x0f) * 2 + 1;  // zigzag: -1, -2, ...
    return static_cast<uint64_t>(kValues[pick % kCount]);
}

enum Action : uint8_t { kSetValue, kAddToValue, kRemoveField, kDoubleField, kCutText, kActionCount };

// Changes the encoded record in place by (where, action, value); false when it does not parse
// or has nothing to change. The command id (field 1 at the top) is left alone: the change is
// to the notice, not to which notice it is.
inline bool mutate(std::vector<uint8_t>& record, uint8_t where, uint8_t action, uint8_t value) {
    std::vector<Field> fields;
    if (!parse(record.data(), record.data() + record.size(), fields, 0)) return false;
    std::vector<Spot> spots;
    collect(fields, spots);
    std::vector<Spot> usable;
    for (const Spot& s : spots)
        if (!(s.parent == &fields && (*s.parent)[s.index].number == 1)) usable.push_back(s);
    if (usable.empty()) return false;
    const Spot spot = usable[where % usable.size()];
    Field& f = (*spot.parent)[spot.index];
    uint64_t* number = spot.packedIndex >= 0 ? &f.packed[static_cast<size_t>(spot.packedIndex)]
                       : f.wire != kBytes    ? &f.value
                                             : nullptr;
    switch (static_cast<Action>(action % kActionCount)) {
        case kSetValue:
            if (number)
                *number = edgeValue(value);
            else if (f.shape == Field::kPacked)
                f.packed.push_back(edgeValue(value));
            else
                f.bytes.assign(static_cast<size_t>(value) % 64 + 1, static_cast<uint8_t>('A' + value % 26));
            if (!number) f.shape = f.shape == Field::kPacked ? Field::kPacked : Field::kRaw;
            break;
        case kAddToValue:
            if (number)
                *number += static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(value)));
            else if (f.shape == Field::kPacked)
                f.packed.push_back(edgeValue(value));
            break;
        case kRemoveField:
            if (spot.packedIndex >= 0)
                f.packed.erase(f.packed.begin() + spot.packedIndex);
            else
                spot.parent->erase(spot.parent->begin() + static_cast<long>(spot.index));
            break;
        case kDoubleField:
            if (spot.packedIndex >= 0)
                f.packed.insert(f.packed.begin() + spot.packedIndex,
                                f.packed[static_cast<size_t>(spot.packedIndex)]);
            else
                spot.parent->insert(spot.parent->begin() + static_cast<long>(spot.index), f);
            break;
        case kCutText:
            if (f.shape == Field::kRaw && !f.bytes.empty())
                f.bytes.resize(static_cast<size_t>(value) % f.bytes.size());
            else if (number)
                *number = ~*number;
            break;
        default:
            break;
    }
    std::vector<uint8_t> out;
    write(fields, out);
    record.swap(out);
    return true;
}

}  // namespace wiremut
