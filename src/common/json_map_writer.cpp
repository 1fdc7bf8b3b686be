// Writers of flat JSON objects whose members are all strings: the error text
// of every exception and small metadata maps. They need no JSON document, so
// building an exception cannot fail for want of one, and the common layer's
// exceptions do not depend on the JSON library.
#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"

namespace vellum {

namespace {

//! Appends the text as a JSON string. Quotes, backslashes and control
//! characters are escaped; every other byte, including bytes that are not
//! valid UTF-8, is copied as it is.
void AppendJSONString(std::string &out, const std::string &text) {
	static const char *const HEX_DIGITS = "0123456789ABCDEF";
	out += '"';
	for (char c : text) {
		auto byte = static_cast<unsigned char>(c);
		switch (c) {
		case '"':
			out += "\\\"";
			break;
		case '\\':
			out += "\\\\";
			break;
		case '\b':
			out += "\\b";
			break;
		case '\f':
			out += "\\f";
			break;
		case '\n':
			out += "\\n";
			break;
		case '\r':
			out += "\\r";
			break;
		case '\t':
			out += "\\t";
			break;
		default:
			if (byte < 0x20) {
				out += "\\u00";
				out += HEX_DIGITS[byte >> 4];
				out += HEX_DIGITS[byte & 0xF];
			} else {
				out += c;
			}
			break;
		}
	}
	out += '"';
}

void AppendMember(std::string &out, const std::string &key, const std::string &value) {
	if (out.size() > 1) {
		out += ',';
	}
	AppendJSONString(out, key);
	out += ':';
	AppendJSONString(out, value);
}

} // namespace

std::string StringUtil::ExceptionToJSONMap(ExceptionType type, const std::string &message,
                                           const std::unordered_map<std::string, std::string> &map) {
	std::string result = "{";
	AppendMember(result, "exception_type", Exception::ExceptionTypeToString(type));
	AppendMember(result, "exception_message", message);
	for (auto &entry : map) {
		AppendMember(result, entry.first, entry.second);
	}
	result += '}';
	return result;
}

std::string StringUtil::ToJSONMap(const std::unordered_map<std::string, std::string> &map) {
	std::string result = "{";
	for (auto &entry : map) {
		AppendMember(result, entry.first, entry.second);
	}
	result += '}';
	return result;
}

} // namespace vellum
