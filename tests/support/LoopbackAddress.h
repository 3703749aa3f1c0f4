#pragma once
// The IPv4 loopback address at a port: where the tests' own room servers listen and
// their peers connect.
#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdint>

namespace qztest {

inline sockaddr_in LoopbackAddress(uint16_t port) {
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

} // namespace qztest
