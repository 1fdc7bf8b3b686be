#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

#include <string>
#include <vector>

// Building and reading vectors for the cast tests. Sources are written as text and cast
// into their type with the default casts; results are read back as text the same way, so
// that a table of cases stays readable. NULL rows are written and read as nullptr / "NULL".

namespace vellum {
namespace cast_test {

enum class VectorShape { FLAT, CONSTANT, DICTIONARY };

inline const char *ShapeName(VectorShape shape) {
	switch (shape) {
	case VectorShape::FLAT:
		return "flat";
	case VectorShape::CONSTANT:
		return "constant";
	default:
		return "dictionary";
	}
}

inline const std::vector<VectorShape> &AllShapes() {
	static const std::vector<VectorShape> shapes = {VectorShape::FLAT, VectorShape::CONSTANT, VectorShape::DICTIONARY};
	return shapes;
}

//! A flat VARCHAR vector of the texts; nullptr is a NULL row.
inline void FillVarchar(Vector &vector, const std::vector<const char *> &texts) {
	auto data = FlatVector::GetData<string_t>(vector);
	for (idx_t row = 0; row < texts.size(); row++) {
		if (!texts[row]) {
			FlatVector::SetNull(vector, row, true);
			continue;
		}
		data[row] = StringVector::AddString(vector, texts[row]);
	}
}

//! A flat vector of `type` holding the texts cast into it (the cast must succeed).
inline Vector FromText(const LogicalType &type, const std::vector<const char *> &texts) {
	idx_t capacity = texts.size() > DEFAULT_VECTOR_CAPACITY ? texts.size() : DEFAULT_VECTOR_CAPACITY;
	Vector text(LogicalType::VARCHAR, capacity);
	FillVarchar(text, texts);
	if (type.id() == LogicalTypeId::VARCHAR) {
		return text;
	}
	Vector result(type, capacity);
	VectorOperations::DefaultCast(text, result, texts.size());
	result.Flatten(texts.size());
	return result;
}

//! The rows as text; "NULL" for NULL rows.
inline std::vector<std::string> Render(Vector &vector, idx_t count) {
	idx_t capacity = count > DEFAULT_VECTOR_CAPACITY ? count : DEFAULT_VECTOR_CAPACITY;
	Vector text(LogicalType::VARCHAR, capacity);
	if (vector.GetType().id() == LogicalTypeId::VARCHAR) {
		text.Reference(vector);
	} else {
		VectorOperations::DefaultCast(vector, text, count);
	}
	UnifiedVectorFormat format;
	text.ToUnifiedFormat(count, format);
	auto data = UnifiedVectorFormat::GetData<string_t>(format);
	std::vector<std::string> result;
	for (idx_t row = 0; row < count; row++) {
		auto index = format.sel->GetIndex(row);
		if (!format.validity.RowIsValid(index)) {
			result.emplace_back("NULL");
		} else {
			result.emplace_back(data[index].GetData(), data[index].GetSize());
		}
	}
	return result;
}

//! Turns a flat vector of `count` rows into the shape: a constant of row 0, or a
//! dictionary over a reversed copy whose rows read as the original ones.
inline void Reshape(Vector &vector, idx_t count, VectorShape shape) {
	switch (shape) {
	case VectorShape::FLAT:
		return;
	case VectorShape::CONSTANT: {
		Vector flat(vector.GetType(), count > DEFAULT_VECTOR_CAPACITY ? count : DEFAULT_VECTOR_CAPACITY);
		flat.Reference(vector);
		ConstantVector::Reference(vector, flat, 0, count);
		return;
	}
	case VectorShape::DICTIONARY: {
		idx_t capacity = count > DEFAULT_VECTOR_CAPACITY ? count : DEFAULT_VECTOR_CAPACITY;
		SelectionVector reverse(capacity);
		for (idx_t row = 0; row < count; row++) {
			reverse.SetIndex(row, count - 1 - row);
		}
		Vector reversed(vector.GetType(), capacity);
		VectorOperations::Copy(vector, reversed, reverse, count, 0, 0);
		vector.Slice(reversed, reverse, count);
		return;
	}
	}
}

} // namespace cast_test
} // namespace vellum
