#pragma once

// Shared by the comparison tests: the six comparisons and their expected outcome on two
// values, builders of vectors of one logical type in each layout from a list of optional
// row values, and readers of BOOLEAN results.

#include "vellum/common/operator/comparison_operators.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/vector.hpp"

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vellum {
namespace comparison_test {

template <class T>
using Rows = std::vector<std::optional<T>>;

//! The six comparisons, for tables of cases that run each of them.
enum class Comparison : uint8_t { EQUALS, NOT_EQUALS, GREATER_THAN, GREATER_THAN_EQUALS, LESS_THAN, LESS_THAN_EQUALS };

inline const std::vector<Comparison> ALL_COMPARISONS = {Comparison::EQUALS,       Comparison::NOT_EQUALS,
                                                        Comparison::GREATER_THAN, Comparison::GREATER_THAN_EQUALS,
                                                        Comparison::LESS_THAN,    Comparison::LESS_THAN_EQUALS};

//! The expected outcome of one comparison of two values, from the scalar operators.
template <class T>
bool ReferenceComparison(Comparison comparison, const T &left, const T &right) {
	switch (comparison) {
	case Comparison::EQUALS:
		return vellum::Equals::Operation(left, right);
	case Comparison::NOT_EQUALS:
		return vellum::NotEquals::Operation(left, right);
	case Comparison::GREATER_THAN:
		return vellum::GreaterThan::Operation(left, right);
	case Comparison::GREATER_THAN_EQUALS:
		return vellum::GreaterThanEquals::Operation(left, right);
	case Comparison::LESS_THAN:
		return vellum::LessThan::Operation(left, right);
	default:
		return vellum::LessThanEquals::Operation(left, right);
	}
}

template <class T>
void WriteRow(Vector &vector, T *data, idx_t row, const std::optional<T> &value) {
	if (value) {
		data[row] = *value;
	} else {
		FlatVector::SetNull(vector, row, true);
	}
}

//! A flat vector holding the rows.
template <class T>
Vector MakeFlat(const LogicalType &type, const Rows<T> &rows) {
	idx_t capacity = rows.size() > DEFAULT_VECTOR_CAPACITY ? rows.size() : DEFAULT_VECTOR_CAPACITY;
	Vector result(type, capacity);
	auto data = FlatVector::GetData<T>(result);
	for (idx_t i = 0; i < rows.size(); i++) {
		WriteRow(result, data, i, rows[i]);
	}
	return result;
}

//! A constant vector holding the value (NULL when empty).
template <class T>
Vector MakeConstant(const LogicalType &type, const std::optional<T> &value) {
	Vector result(type);
	result.SetVectorType(VectorType::CONSTANT_VECTOR);
	if (value) {
		ConstantVector::GetData<T>(result)[0] = *value;
	} else {
		ConstantVector::SetNull(result, true);
	}
	return result;
}

//! A dictionary vector whose row i is the rows' entry i, stored in reverse order in its child.
template <class T>
Vector MakeDictionary(const LogicalType &type, const Rows<T> &rows) {
	Rows<T> reversed(rows.rbegin(), rows.rend());
	auto result = MakeFlat<T>(type, reversed);
	SelectionVector sel(rows.size());
	for (idx_t i = 0; i < rows.size(); i++) {
		sel.SetIndex(i, rows.size() - 1 - i);
	}
	result.Slice(sel, rows.size());
	return result;
}

enum class Layout : uint8_t { FLAT, CONSTANT, DICTIONARY };

inline std::string LayoutName(Layout layout) {
	switch (layout) {
	case Layout::FLAT:
		return "flat";
	case Layout::CONSTANT:
		return "constant";
	default:
		return "dictionary";
	}
}

//! The rows in the layout; a constant stands for its first row everywhere, so callers use
//! RowsAsSeen for the rows the vector really has.
template <class T>
Vector MakeVector(Layout layout, const LogicalType &type, const Rows<T> &rows) {
	switch (layout) {
	case Layout::FLAT:
		return MakeFlat<T>(type, rows);
	case Layout::CONSTANT:
		return MakeConstant<T>(type, rows.empty() ? std::optional<T>() : rows[0]);
	default:
		return MakeDictionary<T>(type, rows);
	}
}

template <class T>
Rows<T> RowsAsSeen(Layout layout, const Rows<T> &rows) {
	if (layout != Layout::CONSTANT || rows.empty()) {
		return rows;
	}
	return Rows<T>(rows.size(), rows[0]);
}

//! Random rows drawn from a few values (so that equal pairs occur), about one in six NULL.
template <class T>
Rows<T> RandomRows(std::mt19937 &generator, idx_t count, const std::vector<T> &choices) {
	Rows<T> rows;
	std::uniform_int_distribution<idx_t> pick(0, choices.size() + choices.size() / 5);
	for (idx_t i = 0; i < count; i++) {
		auto choice = pick(generator);
		if (choice >= choices.size()) {
			rows.push_back(std::nullopt);
		} else {
			rows.push_back(choices[choice]);
		}
	}
	return rows;
}

//! The rows of a BOOLEAN vector of any layout.
inline Rows<bool> ReadBooleans(Vector &vector, idx_t count) {
	Rows<bool> rows;
	if (vector.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		std::optional<bool> value;
		if (!ConstantVector::IsNull(vector)) {
			value = ConstantVector::GetData<bool>(vector)[0];
		}
		return Rows<bool>(count, value);
	}
	auto data = FlatVector::GetData<bool>(vector);
	auto &validity = FlatVector::Validity(vector);
	for (idx_t i = 0; i < count; i++) {
		if (validity.RowIsValid(i)) {
			rows.push_back(data[i]);
		} else {
			rows.push_back(std::nullopt);
		}
	}
	return rows;
}

inline std::vector<sel_t> SelectionEntries(const SelectionVector &sel, idx_t count) {
	std::vector<sel_t> entries;
	for (idx_t i = 0; i < count; i++) {
		entries.push_back(static_cast<sel_t>(sel.GetIndex(i)));
	}
	return entries;
}

inline SelectionVector MakeSelection(const std::vector<sel_t> &entries) {
	SelectionVector sel(entries.size());
	for (idx_t i = 0; i < entries.size(); i++) {
		sel.SetIndex(i, entries[i]);
	}
	return sel;
}

} // namespace comparison_test
} // namespace vellum
