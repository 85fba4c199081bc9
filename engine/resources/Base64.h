#pragma once

#include <string>
#include <vector>

namespace eng {

// Standard base64 (RFC 4648, with padding), as plist <data> and the settings file store bytes.
struct Base64 {
    static std::string encode(const unsigned char* data, size_t length);
    static std::string encode(const std::vector<unsigned char>& data) {
        return encode(data.data(), data.size());
    }
    // White space is skipped; false for any other character outside the alphabet or a bad length.
    static bool decode(const std::string& text, std::vector<unsigned char>* out);
};

}  // namespace eng
