// Whether the internet can be reached: the connectivity-test address answers a
// plain GET with some text within the time-out.
#pragma once

// Settings value with the connectivity-test address (no built-in address).
inline const char* const INTERNET_CHECK_ADDRESS_VALUE = "InternetCheckAddress";

bool VELTOISINTERNETACCESSEXIST();
