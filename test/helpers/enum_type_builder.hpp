#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/types/vector.hpp"

#include <string>
#include <vector>

namespace vellum {

//! An ENUM type whose members are the given strings, in that order.
inline LogicalType EnumOf(const std::vector<std::string> &strings) {
	Vector vector(LogicalType::VARCHAR, strings.size());
	auto data = FlatVector::GetData<string_t>(vector);
	for (idx_t i = 0; i < strings.size(); i++) {
		data[i] = StringVector::AddString(vector, strings[i]);
	}
	return LogicalType::ENUM(vector, strings.size());
}

} // namespace vellum
