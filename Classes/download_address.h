#pragma once

#include <string>
#include <string_view>

// Addresses of model files, as a QR code or the URL button names them.

// True for an http or https address (the scheme in any letter case) with a host and a path
// whose last part is a file name with the extension vyr, kwb or vexm in any letter case, and
// without control characters. An address without a scheme ("models.example.com/chair.vexm") is
// taken as http when it begins with a host name or address, optionally with a port; anything
// else in front of the path, another scheme among them, is refused. Such an address names its
// file by the part after its last "/".
bool IsModelAddress(std::string_view text);

// The address that is fetched: the text itself when it names its scheme, else the text after
// "http://".
std::string WebAddress(std::string_view text);

// The text as logs and messages show it: a user name and password in front of the host are
// left out, and each control character is shown as "?".
std::string ShownAddress(std::string_view text);
