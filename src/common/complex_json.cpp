#include "vellum/common/complex_json.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/json_writer.hpp"

#include "yyjson.h"

namespace vellum {

ComplexJSON::ComplexJSON(const std::string &str) : str_value(str), type(ComplexJSONType::VALUE) {}

ComplexJSON::ComplexJSON() : ComplexJSON(std::string()) {}

void ComplexJSON::AddObjectEntry(const std::string &key, unique_ptr<ComplexJSON> object) {
	type = ComplexJSONType::OBJECT;
	obj_value[key] = std::move(object);
}

void ComplexJSON::AddArrayElement(unique_ptr<ComplexJSON> object) {
	type = ComplexJSONType::ARRAY;
	arr_value.push_back(std::move(object));
}

ComplexJSON &ComplexJSON::GetObject(const std::string &key) {
	if (type != ComplexJSONType::OBJECT) {
		throw InvalidInputException("ComplexJson is not an object");
	}
	auto entry = obj_value.find(key);
	if (entry == obj_value.end()) {
		throw InvalidInputException("Complex JSON Key not found");
	}
	return *entry->second;
}

ComplexJSON &ComplexJSON::GetArrayElement(idx_t index) {
	if (type != ComplexJSONType::ARRAY) {
		throw InvalidInputException("ComplexJson is not an array");
	}
	if (index >= arr_value.size()) {
		throw InvalidInputException("Complex JSON array element out of bounds");
	}
	return *arr_value[index];
}

std::string ComplexJSON::GetValue(const std::string &key) const {
	if (type != ComplexJSONType::OBJECT) {
		return std::string();
	}
	auto entry = obj_value.find(key);
	if (entry == obj_value.end()) {
		return std::string();
	}
	return GetValueRecursive(*entry->second);
}

std::string ComplexJSON::GetValue(idx_t index) const {
	if (type != ComplexJSONType::ARRAY || index >= arr_value.size()) {
		return std::string();
	}
	return GetValueRecursive(*arr_value[index]);
}

std::string ComplexJSON::GetValueRecursive(const ComplexJSON &child) {
	switch (child.type) {
	case ComplexJSONType::VALUE:
		return child.str_value;
	case ComplexJSONType::OBJECT: {
		// nested containers become strings holding their own JSON text
		auto doc = yyjson_mut_doc_new(nullptr);
		auto root = yyjson_mut_obj(doc);
		yyjson_mut_doc_set_root(doc, root);
		for (auto &entry : child.obj_value) {
			auto text = GetValueRecursive(*entry.second);
			auto key = yyjson_mut_strncpy(doc, entry.first.c_str(), entry.first.size());
			auto value = yyjson_mut_strncpy(doc, text.c_str(), text.size());
			yyjson_mut_obj_add(root, key, value);
		}
		return WriteJsonToString(doc);
	}
	case ComplexJSONType::ARRAY: {
		auto doc = yyjson_mut_doc_new(nullptr);
		auto root = yyjson_mut_arr(doc);
		yyjson_mut_doc_set_root(doc, root);
		for (auto &element : child.arr_value) {
			auto text = GetValueRecursive(*element);
			yyjson_mut_arr_append(root, yyjson_mut_strncpy(doc, text.c_str(), text.size()));
		}
		return WriteJsonToString(doc);
	}
	default:
		throw InternalException("Unknown ComplexJSON type");
	}
}

std::unordered_map<std::string, std::string> ComplexJSON::Flatten() const {
	std::unordered_map<std::string, std::string> result;
	if (type != ComplexJSONType::OBJECT) {
		return result;
	}
	for (auto &entry : obj_value) {
		result.emplace(entry.first, GetValueRecursive(*entry.second));
	}
	return result;
}

} // namespace vellum
