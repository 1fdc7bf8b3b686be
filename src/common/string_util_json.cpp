#include "vellum/common/complex_json.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/json_writer.hpp"
#include "vellum/common/string_util.hpp"

#include "yyjson.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace vellum {

std::string WriteJsonToString(yyjson_mut_doc *doc) {
	yyjson_write_err error;
	size_t length = 0;
	char *text = yyjson_mut_write_opts(doc, YYJSON_WRITE_ALLOW_INVALID_UNICODE, nullptr, &length, &error);
	yyjson_mut_doc_free(doc);
	if (!text) {
		throw SerializationException("Failed to write JSON string: %s", error.msg ? error.msg : "unknown error");
	}
	std::string result(text, length);
	free(text);
	return result;
}

namespace {

[[noreturn]] void ThrowParseError(yyjson_doc *doc, const std::string &json) {
	if (doc) {
		yyjson_doc_free(doc);
	}
	throw SerializationException("Failed to parse JSON string: %s", json);
}

unique_ptr<ComplexJSON> ConvertValue(yyjson_val *value, yyjson_doc *doc, const std::string &json) {
	auto result = make_uniq<ComplexJSON>("");
	switch (yyjson_get_type(value)) {
	case YYJSON_TYPE_NULL:
		return make_uniq<ComplexJSON>("null");
	case YYJSON_TYPE_BOOL:
		return make_uniq<ComplexJSON>(yyjson_get_bool(value) ? "true" : "false");
	case YYJSON_TYPE_NUM:
		if (yyjson_is_uint(value)) {
			return make_uniq<ComplexJSON>(std::to_string(yyjson_get_uint(value)));
		}
		if (yyjson_is_sint(value)) {
			return make_uniq<ComplexJSON>(std::to_string(yyjson_get_sint(value)));
		}
		return make_uniq<ComplexJSON>(StringUtil::Format("%f", yyjson_get_real(value)));
	case YYJSON_TYPE_STR:
		return make_uniq<ComplexJSON>(std::string(yyjson_get_str(value), yyjson_get_len(value)));
	case YYJSON_TYPE_ARR: {
		yyjson_arr_iter iter;
		yyjson_arr_iter_init(value, &iter);
		yyjson_val *element;
		while ((element = yyjson_arr_iter_next(&iter))) {
			result->AddArrayElement(ConvertValue(element, doc, json));
		}
		return result;
	}
	case YYJSON_TYPE_OBJ: {
		yyjson_obj_iter iter;
		yyjson_obj_iter_init(value, &iter);
		yyjson_val *key;
		while ((key = yyjson_obj_iter_next(&iter))) {
			auto member = yyjson_obj_iter_get_val(key);
			result->AddObjectEntry(std::string(yyjson_get_str(key), yyjson_get_len(key)),
			                       ConvertValue(member, doc, json));
		}
		return result;
	}
	default:
		ThrowParseError(doc, json);
	}
}

} // namespace

unique_ptr<ComplexJSON> StringUtil::ParseJSONMap(const std::string &json, bool ignore_errors) {
	auto result = make_uniq<ComplexJSON>(json);
	if (json.empty()) {
		return result;
	}
	auto doc = yyjson_read_opts(const_cast<char *>(json.c_str()), json.size(), YYJSON_READ_ALLOW_INVALID_UNICODE,
	                            nullptr, nullptr);
	auto root = doc ? yyjson_doc_get_root(doc) : nullptr;
	if (!root || !yyjson_is_obj(root)) {
		if (doc) {
			yyjson_doc_free(doc);
		}
		if (ignore_errors) {
			return result;
		}
		ThrowParseError(nullptr, json);
	}
	auto converted = ConvertValue(root, doc, json);
	yyjson_doc_free(doc);
	return converted;
}

std::string StringUtil::ToComplexJSONMap(const ComplexJSON &complex_json) {
	return ComplexJSON::GetValueRecursive(complex_json);
}

std::string StringUtil::ValidateJSON(const char *data, const idx_t &len) {
	yyjson_read_err error;
	auto flags = YYJSON_READ_ALLOW_TRAILING_COMMAS | YYJSON_READ_ALLOW_INF_AND_NAN | YYJSON_READ_BIGNUM_AS_RAW;
	auto doc = yyjson_read_opts(const_cast<char *>(data), len, flags, nullptr, &error);
	if (doc) {
		yyjson_doc_free(doc);
		return std::string();
	}
	return StringUtil::Format("Malformed JSON at byte %lld of input: %s. Input: \"%s\"", error.pos,
	                          error.msg ? error.msg : "unknown error", std::string(data, len));
}

} // namespace vellum
