#pragma once
// Whether the device's public IPv4 address lies in the country's address blocks.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// "a.b.c.d" (each 0..255; leading white space and trailing text as "%d.%d.%d.%d" reads them) as
// a << 24 | b << 16 | c << 8 | d; 0 for anything else.
uint32_t _IPToUInt(const std::string& text);
// (network AND mask) <= address <= (network OR NOT mask), unsigned.
bool _IsIPInRange(const std::string& address, const std::string& network, const std::string& mask);
// The netmask of a prefix length 0..32; empty for any other.
std::string _cidr2subnet(int prefix);
// Tests the address service's answer (length bytes, no terminator) and calls onResult once.
void _ipReturn(const unsigned char* data, size_t length, const std::function<void(bool)>& onResult);
// Asks the address service and tests its answer; a failed fetch shows its error box instead.
void util_checkIPVN(std::function<void(bool)> onResult);
