#pragma once
// Small helpers over nanopb's buffer streams, shared by everything that
// encodes or decodes a record.
#include <pb.h>
#include <pb_decode.h>
#include <pb_encode.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace pbutil {

// Encodes a record into at most maxSize bytes; false (and out cleared) on failure.
bool encode(const pb_msgdesc_t* fields, const void* record, size_t maxSize, std::vector<uint8_t>& out,
            const char** error = nullptr);

// Decodes bytes into a record (which is reset to its defaults first); false on failure.
bool decode(const pb_msgdesc_t* fields, const uint8_t* bytes, size_t length, void* record,
            const char** error = nullptr);

// Sees every record encoded, with its descriptor, for tools that check the wire format against another
// protobuf implementation; an empty function stops it.
using EncodeObserver = std::function<void(const pb_msgdesc_t* fields, const uint8_t* bytes, size_t length)>;
void setEncodeObserver(EncodeObserver observer);

}  // namespace pbutil
