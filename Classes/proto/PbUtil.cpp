/*
 * Encodes and decodes nanopb records in memory, and shows each successfully encoded record to one
 * optional, program-wide observer.
 */
#include "PbUtil.h"

#include <utility>

namespace pbutil {

namespace {
// A local static is built on first use, so the observer can be set even during static
// initialisation.
EncodeObserver& observer() {
    static EncodeObserver seen;
    return seen;
}
}  // namespace

void setEncodeObserver(EncodeObserver fn) {
    observer() = std::move(fn);
}

bool encode(const pb_msgdesc_t* fields, const void* record, size_t maxSize, std::vector<uint8_t>& out,
            const char** error) {
    // The stream writes into fixed memory, so the buffer starts at maxSize and is cut to the bytes
    // written: 12 of 39 leave 12.
    out.assign(maxSize, 0);
    pb_ostream_t stream = pb_ostream_from_buffer(out.data(), out.size());
    bool ok = pb_encode(&stream, fields, record);
    if (error) *error = PB_GET_ERROR(&stream);
    if (!ok) {
        out.clear();
        return false;
    }
    out.resize(stream.bytes_written);
    if (observer()) observer()(fields, out.data(), out.size());
    return true;
}

bool decode(const pb_msgdesc_t* fields, const uint8_t* bytes, size_t length, void* record,
            const char** error) {
    pb_istream_t stream = pb_istream_from_buffer(bytes, length);
    bool ok = pb_decode(&stream, fields, record);
    // Set on success too, so callers must go by the return value. After a failure the record may
    // be partly filled.
    if (error) *error = PB_GET_ERROR(&stream);
    return ok;
}

}  // namespace pbutil
