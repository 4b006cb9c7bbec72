#include "Classes/download_address.h"

#include <algorithm>
#include <array>
#include <string>

#include "vyr/util/file_name.h"

namespace {

constexpr std::string_view kSchemeEnd = "://";

bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

bool IsSchemeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
}

// The scheme in lower case, and where the authority begins; nothing without "scheme://".
struct SchemePart {
    std::string scheme;
    size_t authorityBegin = std::string_view::npos;
};

SchemePart SplitScheme(std::string_view text) {
    const size_t end = text.find(kSchemeEnd);
    if (end == std::string_view::npos || end == 0) return {};
    const std::string_view scheme = text.substr(0, end);
    if (!std::all_of(scheme.begin(), scheme.end(), IsSchemeChar)) return {};
    return {vyr::VYR_ConvertToLowercase(std::string(scheme)), end + kSchemeEnd.size()};
}

// The authority runs to the first "/", "?" or "#".
size_t AuthorityEnd(std::string_view text, size_t begin) {
    const size_t end = text.find_first_of("/?#", begin);
    return end == std::string_view::npos ? text.size() : end;
}

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

// What may stand in front of the path of an address without a scheme: a host name or IPv4
// address, or an IPv6 address in brackets, then optionally ":" and a port. Nothing else, so that
// "javascript:..." or "mailto:...@..." is never taken for a host.
bool IsBareHostAndPort(std::string_view authority) {
    size_t hostEnd = 0;
    if (!authority.empty() && authority.front() == '[') {
        hostEnd = authority.find(']');
        if (hostEnd == std::string_view::npos || hostEnd == 1) return false;
        const std::string_view inside = authority.substr(1, hostEnd - 1);
        const auto isAddressChar = [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
                   c == ':' || c == '.';
        };
        if (!std::all_of(inside.begin(), inside.end(), isAddressChar)) return false;
        ++hostEnd;
    } else {
        hostEnd = std::min(authority.find(':'), authority.size());
        const std::string_view host = authority.substr(0, hostEnd);
        if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostChar)) return false;
    }
    if (hostEnd == authority.size()) return true;
    constexpr size_t kMaxPortDigits = 5;
    const std::string_view port = authority.substr(hostEnd);
    return port.front() == ':' && port.size() > 1 && port.size() <= kMaxPortDigits + 1 &&
           std::all_of(port.begin() + 1, port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Where the authority of an http or https address begins, or npos for any other text.
size_t WebAuthorityBegin(std::string_view text) {
    const SchemePart scheme = SplitScheme(text);
    if (scheme.authorityBegin != std::string_view::npos) {
        return scheme.scheme == "http" || scheme.scheme == "https" ? scheme.authorityBegin
                                                                   : std::string_view::npos;
    }
    // No scheme: taken as http when a bare host leads the path.
    if (text.find(kSchemeEnd) != std::string_view::npos) return std::string_view::npos;
    return IsBareHostAndPort(text.substr(0, AuthorityEnd(text, 0))) ? 0 : std::string_view::npos;
}

}  // namespace

bool IsModelAddress(std::string_view text) {
    if (std::any_of(text.begin(), text.end(), IsControl)) return false;
    const size_t authorityBegin = WebAuthorityBegin(text);
    if (authorityBegin == std::string_view::npos) return false;
    const size_t authorityEnd = AuthorityEnd(text, authorityBegin);
    // The host, after any user name and password.
    const std::string_view authority = text.substr(authorityBegin, authorityEnd - authorityBegin);
    const size_t at = authority.rfind('@');
    const std::string_view host =
        at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (host.empty() || host.front() == ':') return false;
    // The file name then lies in the path, never in the authority.
    if (authorityEnd == text.size() || text[authorityEnd] != '/') return false;

    const std::string address(text);
    const std::string name = vyr::VYR_GetFileName(address);
    const std::string extension = vyr::VYR_GetFileExt(name);
    if (name.size() <= extension.size() + 1) return false;  // nothing before the "."
    constexpr std::array<std::string_view, 3> kExtensions = {"vyr", "kwb", "vexm"};
    return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

std::string WebAddress(std::string_view text) {
    if (SplitScheme(text).authorityBegin != std::string_view::npos) return std::string(text);
    return "http" + std::string(kSchemeEnd) + std::string(text);
}

std::string ShownAddress(std::string_view text) {
    std::string shown(text);
    const SchemePart scheme = SplitScheme(shown);
    if (scheme.authorityBegin != std::string_view::npos) {
        const size_t authorityEnd = AuthorityEnd(shown, scheme.authorityBegin);
        const size_t at = shown.rfind('@', authorityEnd == 0 ? 0 : authorityEnd - 1);
        if (at != std::string::npos && at >= scheme.authorityBegin && at < authorityEnd) {
            shown.erase(scheme.authorityBegin, at + 1 - scheme.authorityBegin);
        }
    }
    std::replace_if(shown.begin(), shown.end(), IsControl, '?');
    return shown;
}
