#pragma once
// Whether the network can be reached: some interface other than loopback is up.

namespace platform {

bool isNetworkReachable();

}  // namespace platform
