#include "vellum/common/string_util.hpp"

#include "vellum/common/constants.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/random_engine.hpp"

#include <algorithm>
#include <stack>

namespace vellum {

const uint8_t StringUtil::ASCII_TO_LOWER_MAP[256] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,
    22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,
    44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  97,
    98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
    120, 121, 122, 91,  92,  93,  94,  95,  96,  97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109,
    110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131,
    132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153,
    154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175,
    176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 197,
    198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219,
    220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241,
    242, 243, 244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255,
};

const uint8_t StringUtil::ASCII_TO_UPPER_MAP[256] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,
    22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,
    44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,
    66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  87,
    88,  89,  90,  91,  92,  93,  94,  95,  96,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,
    78,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  123, 124, 125, 126, 127, 128, 129, 130, 131,
    132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153,
    154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175,
    176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 197,
    198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219,
    220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241,
    242, 243, 244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255,
};

namespace {

struct AsciiCaseMaps {
	unsigned char to_lower[256];
	unsigned char to_upper[256];

	constexpr AsciiCaseMaps() : to_lower(), to_upper() {
		for (int i = 0; i < 256; i++) {
			to_lower[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i + ('a' - 'A') : i);
			to_upper[i] = static_cast<unsigned char>(i >= 'a' && i <= 'z' ? i - ('a' - 'A') : i);
		}
	}
};

constexpr AsciiCaseMaps ASCII_CASE_MAPS;

inline unsigned char AsciiLower(char c) {
	return ASCII_CASE_MAPS.to_lower[static_cast<unsigned char>(c)];
}

inline unsigned char AsciiUpper(char c) {
	return ASCII_CASE_MAPS.to_upper[static_cast<unsigned char>(c)];
}

bool IsPathSeparator(char c) {
	return c == '/' || c == '\\';
}

} // namespace

std::string StringUtil::Lower(const std::string &str) {
	std::string copy(str);
	for (auto &c : copy) {
		c = static_cast<char>(AsciiLower(c));
	}
	return copy;
}

std::string StringUtil::Upper(const std::string &str) {
	std::string copy(str);
	for (auto &c : copy) {
		c = static_cast<char>(AsciiUpper(c));
	}
	return copy;
}

bool StringUtil::IsLower(const std::string &str) {
	return str == Lower(str);
}

bool StringUtil::IsUpper(const std::string &str) {
	return str == Upper(str);
}

std::string StringUtil::Title(const std::string &str) {
	std::string result;
	result.reserve(str.size());
	bool start_of_word = true;
	for (char c : str) {
		if (CharacterIsAlpha(c)) {
			result += start_of_word ? CharacterToUpper(c) : CharacterToLower(c);
			start_of_word = false;
		} else {
			result += c;
			start_of_word = true;
		}
	}
	return result;
}

bool StringUtil::CIEquals(const std::string &l1, const std::string &l2) {
	return CIEquals(l1.data(), l1.size(), l2.data(), l2.size());
}

bool StringUtil::CIEquals(const char *l1, idx_t l1_size, const char *l2, idx_t l2_size) {
	if (l1_size != l2_size) {
		return false;
	}
	for (idx_t i = 0; i < l1_size; i++) {
		if (AsciiLower(l1[i]) != AsciiLower(l2[i])) {
			return false;
		}
	}
	return true;
}

uint64_t StringUtil::CIHash(const std::string &str) {
	uint32_t hash = 0;
	for (char c : str) {
		// bytes above 0x7F enter sign-extended, as a signed char widens
		hash += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(AsciiLower(c))));
		hash += hash << 10;
		hash ^= hash >> 6;
	}
	hash += hash << 3;
	hash ^= hash >> 11;
	hash += hash << 15;
	return hash;
}

bool StringUtil::CILessThan(const std::string &s1, const std::string &s2) {
	idx_t length = std::min(s1.size(), s2.size());
	for (idx_t i = 0; i < length; i++) {
		unsigned char c1 = AsciiUpper(s1[i]);
		unsigned char c2 = AsciiUpper(s2[i]);
		if (c1 != c2) {
			return c1 < c2;
		}
	}
	// A proper prefix sorts first, also when the longer name continues with a NUL byte: ordered
	// maps of names must not treat two names as one that CIEquals tells apart.
	return s1.size() < s2.size();
}

idx_t StringUtil::CIFind(const vector<std::string> &vec, const std::string &str) {
	for (idx_t i = 0; i < vec.size(); i++) {
		if (CIEquals(vec[i], str)) {
			return i;
		}
	}
	return DConstants::INVALID_INDEX;
}

void StringUtil::LTrim(std::string &str) {
	idx_t start = 0;
	while (start < str.size() && CharacterIsSpace(str[start])) {
		start++;
	}
	str.erase(0, start);
}

void StringUtil::RTrim(std::string &str) {
	idx_t end = str.size();
	while (end > 0 && CharacterIsSpace(str[end - 1])) {
		end--;
	}
	str.erase(end);
}

void StringUtil::RTrim(std::string &str, const std::string &chars_to_trim) {
	idx_t end = str.size();
	while (end > 0 && chars_to_trim.find(str[end - 1]) != std::string::npos) {
		end--;
	}
	str.erase(end);
}

void StringUtil::Trim(std::string &str) {
	LTrim(str);
	RTrim(str);
}

bool StringUtil::StartsWith(const std::string &str, const std::string &prefix) {
	if (prefix.size() > str.size()) {
		return false;
	}
	return str.compare(0, prefix.size(), prefix) == 0;
}

bool StringUtil::EndsWith(const std::string &str, const std::string &suffix) {
	if (suffix.size() > str.size()) {
		return false;
	}
	return str.compare(str.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool StringUtil::Contains(const std::string &haystack, char needle) {
	return haystack.find(needle) != std::string::npos;
}

bool StringUtil::Contains(const std::string &haystack, const std::string &needle) {
	return Find(haystack, needle) != DConstants::INVALID_INDEX;
}

idx_t StringUtil::Find(const std::string &haystack, const std::string &needle) {
	auto position = haystack.find(needle);
	return position == std::string::npos ? DConstants::INVALID_INDEX : position;
}

vector<std::string> StringUtil::Split(const std::string &str, char delimiter) {
	vector<std::string> pieces;
	idx_t start = 0;
	for (idx_t i = 0; i < str.size(); i++) {
		if (str[i] == delimiter) {
			pieces.push_back(str.substr(start, i - start));
			start = i + 1;
		}
	}
	if (start < str.size()) {
		pieces.push_back(str.substr(start));
	}
	return pieces;
}

vector<std::string> StringUtil::Split(const std::string &str, const std::string &delimiter) {
	vector<std::string> pieces;
	if (delimiter.empty()) {
		// no caller splits on nothing; the input as one piece keeps the loop finite
		pieces.push_back(str);
		return pieces;
	}
	idx_t position = 0;
	while (position <= str.size()) {
		auto found = str.find(delimiter, position);
		idx_t end = found == std::string::npos ? str.size() : found;
		if (end > position) {
			pieces.push_back(str.substr(position, end - position));
		}
		if (found == std::string::npos) {
			break;
		}
		position = found + delimiter.size();
	}
	if (pieces.empty()) {
		pieces.push_back(str);
	}
	return pieces;
}

vector<std::string> StringUtil::SplitWithQuote(const std::string &str, char delimiter, char quote) {
	vector<std::string> entries;
	idx_t i = 0;
	auto skip_whitespace = [&]() {
		while (i < str.size() && CharacterIsSpace(str[i])) {
			i++;
		}
	};
	auto fail = [&]() { throw ParserException("Invalid quoted list: %s", str); };
	skip_whitespace();
	if (i >= str.size()) {
		return entries;
	}
	while (true) {
		std::string entry;
		if (i < str.size() && str[i] == quote) {
			auto closing = str.find(quote, i + 1);
			if (closing == std::string::npos) {
				fail();
			}
			entry = str.substr(i + 1, closing - i - 1);
			i = closing + 1;
		} else {
			idx_t start = i;
			while (i < str.size() && str[i] != delimiter && str[i] != quote && !CharacterIsSpace(str[i])) {
				i++;
			}
			entry = str.substr(start, i - start);
		}
		entries.push_back(std::move(entry));
		skip_whitespace();
		if (i >= str.size()) {
			break;
		}
		if (str[i] != delimiter) {
			fail();
		}
		i++;
		skip_whitespace();
	}
	return entries;
}

vector<std::string> StringUtil::SplitWithParentheses(const std::string &str, char delimiter, char par_open,
                                                     char par_close) {
	vector<std::string> pieces;
	std::string current;
	idx_t depth = 0;
	for (char c : str) {
		if (c == par_open) {
			depth++;
		}
		if (c == par_close) {
			if (depth == 0) {
				throw InvalidInputException("Incongruent parentheses in string: '%s'", str);
			}
			depth--;
		}
		if (depth == 0 && c == delimiter) {
			pieces.push_back(current);
			current.clear();
		} else {
			current += c;
		}
	}
	if (!current.empty()) {
		pieces.push_back(current);
	}
	if (depth != 0) {
		throw InvalidInputException("Incongruent parentheses in string: '%s'", str);
	}
	return pieces;
}

std::string StringUtil::Join(const vector<std::string> &input, const std::string &separator) {
	std::string result;
	for (idx_t i = 0; i < input.size(); i++) {
		if (i > 0) {
			result += separator;
		}
		result += input[i];
	}
	return result;
}

std::string StringUtil::Join(const std::set<std::string> &input, const std::string &separator) {
	std::string result;
	bool first = true;
	for (auto &element : input) {
		if (!first) {
			result += separator;
		}
		first = false;
		result += element;
	}
	return result;
}

std::string StringUtil::Replace(std::string source, const std::string &from, const std::string &to) {
	if (from.empty()) {
		throw InternalException("Invalid argument to StringUtil::Replace - empty FROM");
	}
	idx_t position = 0;
	while ((position = source.find(from, position)) != std::string::npos) {
		source.replace(position, from.size(), to);
		position += to.size();
	}
	return source;
}

std::string StringUtil::Repeat(const std::string &str, idx_t n) {
	std::string result;
	result.reserve(str.size() * n);
	for (idx_t i = 0; i < n; i++) {
		result += str;
	}
	return result;
}

uint64_t StringUtil::ToUnsigned(const std::string &str) {
	return std::stoull(str);
}

std::string StringUtil::BytesToHumanReadableString(idx_t bytes, idx_t multiplier) {
	idx_t array[6] = {};
	const char *unit[2][6] = {{"bytes", "KiB", "MiB", "GiB", "TiB", "PiB"}, {"bytes", "kB", "MB", "GB", "TB", "PB"}};
	const int sel = multiplier == 1000 ? 1 : 0;
	array[0] = bytes;
	for (idx_t i = 1; i < 6; i++) {
		array[i] = array[i - 1] / multiplier;
		array[i - 1] %= multiplier;
	}
	for (idx_t i = 5; i >= 1; i--) {
		if (array[i]) {
			// one decimal, truncated
			idx_t fractional_part = (array[i - 1] * 10) / multiplier;
			return std::to_string(array[i]) + "." + std::to_string(fractional_part) + " " + unit[sel][i];
		}
	}
	return std::to_string(array[0]) + (bytes == 1 ? " byte" : " bytes");
}

std::string StringUtil::GetFileName(const std::string &file_path) {
	idx_t pos = file_path.find_last_of("/\\");
	if (pos == std::string::npos) {
		return file_path;
	}
	auto end = file_path.size() - 1;
	// a trailing run of separators and dots names the directory before it
	if (file_path.find_first_not_of("/\\.", pos) == std::string::npos) {
		while (end > 0 && (IsPathSeparator(file_path[end]) || file_path[end] == '.')) {
			end--;
		}
		pos = file_path.find_last_of("/\\", end);
		if (pos == std::string::npos) {
			return file_path.substr(0, end + 1);
		}
	}
	return file_path.substr(pos + 1, end - pos);
}

std::string StringUtil::GetFileExtension(const std::string &file_name) {
	auto name = GetFileName(file_name);
	auto pos = name.find_last_of('.');
	if (pos == std::string::npos || pos == 0) {
		return "";
	}
	return name.substr(pos + 1);
}

std::string StringUtil::GetFileStem(const std::string &file_name) {
	auto name = GetFileName(file_name);
	if (name.size() > 1 && name[0] == '.') {
		return name;
	}
	auto pos = name.find_last_of('.');
	if (pos == std::string::npos) {
		return name;
	}
	return name.substr(0, pos);
}

std::string StringUtil::GetFilePath(const std::string &file_path) {
	if (file_path.empty()) {
		return "";
	}
	idx_t end = file_path.size() - 1;
	while (end > 0 && IsPathSeparator(file_path[end])) {
		end--;
	}
	auto pos = file_path.find_last_of("/\\", end);
	if (pos == std::string::npos) {
		return "";
	}
	while (pos > 0 && IsPathSeparator(file_path[pos])) {
		pos--;
	}
	return file_path.substr(0, pos + 1);
}

void StringUtil::SkipBOM(const char *buffer_ptr, const idx_t &buffer_size, idx_t &buffer_pos) {
	if (buffer_size >= 3 && buffer_pos == 0 && static_cast<unsigned char>(buffer_ptr[0]) == 0xEF &&
	    static_cast<unsigned char>(buffer_ptr[1]) == 0xBB && static_cast<unsigned char>(buffer_ptr[2]) == 0xBF) {
		buffer_pos = 3;
	}
}

std::string StringUtil::GenerateRandomName(idx_t length) {
	RandomEngine engine;
	static const char *const HEX_DIGITS = "0123456789abcdef";
	std::string result;
	result.reserve(length);
	for (idx_t i = 0; i < length; i++) {
		result += HEX_DIGITS[engine.NextRandomInteger(0, 16)];
	}
	return result;
}

} // namespace vellum
