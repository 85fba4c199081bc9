/*
 * Decides whether the device's public address belongs to the country by comparing it with a table
 * of address blocks. util_checkIPVN fetches the address as text and _ipReturn turns it into a
 * number, then tests block after block until one matches. Each block's prefix length becomes a
 * netmask through _cidr2subnet, and _IsIPInRange does the comparison.
 */
#include "UtilIP.h"

#include <cctype>
#include <cstdlib>

#include "Constants.h"
#include "UtilHttp.h"
#include "base/Log.h"

namespace {

// One decimal part as "%d" reads it: leading white space, an optional sign, digits. False when
// no digit comes or the value is outside 0..255.
bool readPart(const std::string& text, size_t& at, uint32_t& part) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    const size_t first = at;
    uint32_t value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        value = value * 10 + static_cast<uint32_t>(text[at++] - '0');
        // Tested after each digit, so value is at most 255 before the next multiplication and
        // cannot overflow, however long the digits run.
        if (value > 255) return false;
    }
    // "-0" is accepted as 0, while "-5" and a sign without digits are refused.
    if (at == first || (negative && value != 0)) return false;
    part = value;
    return true;
}

}  // namespace

uint32_t _IPToUInt(const std::string& text) {
    size_t at = 0;
    uint32_t result = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != '.') return 0;
            ++at;
        }
        uint32_t part = 0;
        if (!readPart(text, at, part)) return 0;
        result = result << 8 | part;
    }
    return result;
}

bool _IsIPInRange(const std::string& address, const std::string& network, const std::string& mask) {
    const uint32_t a = _IPToUInt(address);
    const uint32_t n = _IPToUInt(network);
    const uint32_t m = _IPToUInt(mask);
    // Host bits set in network do no harm: 0x0A010203 with mask 0xFFFF0000 spans 0x0A010000 to
    // 0x0A01FFFF.
    return (n & m) <= a && a <= (n | ~m);
}

std::string _cidr2subnet(int prefix) {
    if (prefix < 0 || prefix > 32) return "";
    return Constants::CONST_CIDR[prefix];
}

void _ipReturn(const unsigned char* data, size_t length, const std::function<void(bool)>& onResult) {
    const std::string answer(reinterpret_cast<const char*>(data), data ? length : 0);
    eng::log("ip %s", answer.c_str());
    // An answer that is no address matches nothing: 0.0.0.0 lies in no block, and is refused here
    // so that no block could ever claim it.
    bool inCountry = false;
    if (_IPToUInt(answer) != 0) {
        for (const char* block : Constants::CONST_IP_RANGE) {
            const std::string text = block;
            const size_t slash = text.find('/');
            if (slash == std::string::npos) continue;
            const std::string mask = _cidr2subnet(std::atoi(text.c_str() + slash + 1));
            // A refused prefix has to be skipped: its mask would parse as 0, and a zero mask
            // stretches the range over all addresses.
            if (mask.empty()) continue;
            if (_IsIPInRange(answer, text.substr(0, slash), mask)) {
                inCountry = true;
                break;
            }
        }
    } else {
        eng::log("ip answer is not an IPv4 address; taken as outside the country");
    }
    if (onResult) onResult(inCountry);
}

void util_checkIPVN(std::function<void(bool)> onResult) {
    util_downloadData(
        Constants::CONST_URL_IP,
        [onResult](const unsigned char* data, size_t length) { _ipReturn(data, length, onResult); }, true,
        false);
}
