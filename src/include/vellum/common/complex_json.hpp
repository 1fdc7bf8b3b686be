#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace vellum {

enum class ComplexJSONType : uint8_t { VALUE = 0, OBJECT = 1, ARRAY = 2 };

//! One node of a parsed JSON value: scalars are kept as text, objects and
//! arrays own their children. Built by StringUtil::ParseJSONMap.
class ComplexJSON {
public:
	explicit ComplexJSON(const std::string &str);
	ComplexJSON();

	//! Makes this node an object and stores the child under the key, replacing
	//! an earlier child of that key.
	void AddObjectEntry(const std::string &key, unique_ptr<ComplexJSON> object);
	//! Makes this node an array and appends the child.
	void AddArrayElement(unique_ptr<ComplexJSON> object);
	//! Throws InvalidInputException when this is not an object or lacks the key.
	ComplexJSON &GetObject(const std::string &key);
	//! Throws InvalidInputException when this is not an array or the index is out of range.
	ComplexJSON &GetArrayElement(idx_t index);
	//! The child's text; empty when this is not an object or lacks the key.
	std::string GetValue(const std::string &key) const;
	//! The element's text; empty when this is not an array or the index is out of range.
	std::string GetValue(idx_t index) const;
	//! A value node's text, or the JSON text of an object or array whose
	//! members are the children's texts as JSON strings.
	static std::string GetValueRecursive(const ComplexJSON &child);
	//! Each object entry's key with its child's text; empty for a non-object.
	std::unordered_map<std::string, std::string> Flatten() const;

	ComplexJSONType GetType() const { return type; }

private:
	std::string str_value;
	std::unordered_map<std::string, unique_ptr<ComplexJSON>> obj_value;
	vector<unique_ptr<ComplexJSON>> arr_value;
	ComplexJSONType type;
};

} // namespace vellum
