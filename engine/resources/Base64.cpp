/*
 * Converts bytes to base64 text and back, three bytes to four symbols of six bits each.
 */
#include "resources/Base64.h"

namespace eng {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Base64::encode(const unsigned char* data, size_t length) {
    std::string out;
    // Four characters for each started group of three: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((length + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < length because length - 2 would wrap round for inputs shorter than two
    // bytes.
    for (; i + 2 < length; i += 3) {
        unsigned v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One byte left gives two symbols and two signs of padding, two bytes give three symbols and
    // one. The single byte "M" (77) becomes "TQ==".
    if (i < length) {
        unsigned v = data[i] << 16;
        if (i + 1 < length) v |= data[i + 1] << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < length ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool Base64::decode(const std::string& text, std::vector<unsigned char>* out) {
    out->clear();
    unsigned v = 0;
    int bits = 0;
    int symbols = 0;
    int padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ++padding;
            ++symbols;
            continue;
        }
        int s = sextet(c);
        if (s < 0 || padding > 0) return false;  // nothing may follow the padding
        ++symbols;
        // Old bits drift out at the top of v harmlessly, since only the lowest bits are read. For
        // "TQ==", 19 and 16 make 1232 with 12 bits held; shifting by 4 gives 77 again.
        v = (v << 6) | static_cast<unsigned>(s);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out->push_back(static_cast<unsigned char>((v >> bits) & 0xFF));
        }
    }
    // Padding counts as symbols, so text without its padding is refused. On failure out may
    // already hold some bytes.
    if (symbols % 4 != 0 || padding > 2) return false;
    return true;
}

}  // namespace eng
