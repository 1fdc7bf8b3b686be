#pragma once

// Checks the comparison selection kernels against a plain scalar model: random rows in every
// pairing of vector forms, under the six comparisons and the three output shapes, with and
// without an input selection (also one shared with an output), over NULL patterns that hit
// each class of 64-row validity word. Each value family supplies its own three-way model
// comparison, written without the engine's comparison operators.

#include "vellum/common/operator/comparison_operators.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/binary_executor.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vellum {
namespace comparison_select_test {

template <class T>
using Rows = std::vector<std::optional<T>>;

enum class Comparison : uint8_t { EQUALS, NOT_EQUALS, GREATER_THAN, GREATER_THAN_EQUALS, LESS_THAN, LESS_THAN_EQUALS };
enum class Form : uint8_t { FLAT, CONSTANT, DICTIONARY, SLICED };
enum class Outputs : uint8_t { BOTH, TRUE_ONLY, FALSE_ONLY };
//! NONE: no input selection; SCATTERED: its own array; SHARED: the array is also an output.
enum class InputSelection : uint8_t { NONE, SCATTERED, SHARED };
//! NONE: no NULL (a flat side still carries an all-ones bitmap every other time); SCATTERED:
//! about one row in six; WORDS: words 1 and 3 entirely NULL, the others scattered.
enum class Nulls : uint8_t { NONE, SCATTERED, WORDS };

inline const char *ComparisonName(Comparison comparison) {
	static const char *const NAMES[] = {"=", "<>", ">", ">=", "<", "<="};
	return NAMES[static_cast<int>(comparison)];
}

inline const char *FormName(Form form) {
	static const char *const NAMES[] = {"flat", "constant", "dictionary", "sliced"};
	return NAMES[static_cast<int>(form)];
}

//! The outcome of a comparison from the model's three-way result.
inline bool ModelOutcome(Comparison comparison, int order) {
	switch (comparison) {
	case Comparison::EQUALS:
		return order == 0;
	case Comparison::NOT_EQUALS:
		return order != 0;
	case Comparison::GREATER_THAN:
		return order > 0;
	case Comparison::GREATER_THAN_EQUALS:
		return order >= 0;
	case Comparison::LESS_THAN:
		return order < 0;
	default:
		return order <= 0;
	}
}

//! A value family: its logical type, a few values that cover its edges, and the model's order.
template <class T>
struct Family {
	LogicalType type;
	std::vector<T> values;
	int (*order)(const T &left, const T &right);
};

//! Rows of random values, NULLs placed by the pattern.
template <class T>
Rows<T> RandomRows(std::mt19937 &generator, const Family<T> &family, idx_t count, Nulls nulls) {
	std::uniform_int_distribution<idx_t> pick(0, family.values.size() - 1);
	std::uniform_int_distribution<int> null_die(0, 5);
	Rows<T> rows;
	for (idx_t i = 0; i < count; i++) {
		bool word_of_nulls = nulls == Nulls::WORDS && (i / 64 == 1 || i / 64 == 3);
		bool scattered_null = nulls != Nulls::NONE && null_die(generator) == 0;
		if (word_of_nulls || scattered_null) {
			rows.emplace_back();
		} else {
			rows.emplace_back(family.values[pick(generator)]);
		}
	}
	return rows;
}

//! A flat vector of the rows, with capacity for count + offset rows; the first offset rows are
//! filler. An all-ones bitmap is made on request.
template <class T>
Vector MakeFlat(const LogicalType &type, const Rows<T> &rows, idx_t offset = 0, bool force_bitmap = false) {
	idx_t capacity = std::max<idx_t>(rows.size() + offset, DEFAULT_VECTOR_CAPACITY);
	Vector result(type, capacity);
	auto data = FlatVector::GetData<T>(result);
	if (force_bitmap && !rows.empty()) {
		FlatVector::SetNull(result, offset, true);
		FlatVector::SetNull(result, offset, false);
	}
	for (idx_t i = 0; i < offset; i++) {
		// filler that the sliced view must not see: alternately NULL
		data[i] = rows.empty() || !rows[0] ? T() : *rows[0];
		FlatVector::SetNull(result, i, i % 2 == 0);
	}
	for (idx_t i = 0; i < rows.size(); i++) {
		if (rows[i]) {
			data[offset + i] = *rows[i];
		} else {
			FlatVector::SetNull(result, offset + i, true);
		}
	}
	return result;
}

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

//! A dictionary over a child of half as many rows, positions drawn at random (so repeated).
//! rows receives the values as the dictionary presents them.
template <class T>
Vector MakeDictionary(std::mt19937 &generator, const Family<T> &family, idx_t count, Nulls nulls, Rows<T> &rows) {
	idx_t child_count = std::max<idx_t>(1, (count + 1) / 2);
	auto child_rows = RandomRows(generator, family, child_count, nulls);
	auto result = MakeFlat<T>(family.type, child_rows);
	std::uniform_int_distribution<idx_t> pick(0, child_count - 1);
	SelectionVector positions(std::max<idx_t>(count, 1));
	rows.clear();
	for (idx_t i = 0; i < count; i++) {
		auto position = pick(generator);
		positions.SetIndex(i, position);
		rows.push_back(child_rows[position]);
	}
	result.Slice(positions, count);
	return result;
}

//! An input of the form; rows receives the values as the vector presents them.
template <class T>
Vector MakeInput(std::mt19937 &generator, const Family<T> &family, Form form, idx_t count, Nulls nulls, Rows<T> &rows) {
	switch (form) {
	case Form::CONSTANT: {
		auto one = RandomRows(generator, family, 1, nulls == Nulls::WORDS ? Nulls::SCATTERED : nulls);
		rows.assign(count, one[0]);
		return MakeConstant<T>(family.type, one[0]);
	}
	case Form::DICTIONARY:
		return MakeDictionary(generator, family, count, nulls, rows);
	case Form::SLICED: {
		rows = RandomRows(generator, family, count, nulls);
		// an offset off the word boundary, so the sliced validity is shifted
		auto flat = MakeFlat<T>(family.type, rows, 37);
		return Vector(flat, 37, 37 + count);
	}
	default:
		rows = RandomRows(generator, family, count, nulls);
		return MakeFlat<T>(family.type, rows, 0, nulls == Nulls::NONE && generator() % 2 == 0);
	}
}

//! Sentinel for output entries that must not be written.
constexpr sel_t UNTOUCHED = 0xDEADBEEF;

inline std::vector<sel_t> Entries(const SelectionVector &sel, idx_t from, idx_t to) {
	std::vector<sel_t> entries;
	for (idx_t i = from; i < to; i++) {
		entries.push_back(static_cast<sel_t>(sel.GetIndex(i)));
	}
	return entries;
}

template <class T>
idx_t RunComparison(Comparison comparison, Vector &left, Vector &right, const SelectionVector *sel, idx_t count,
                    SelectionVector *true_sel, SelectionVector *false_sel) {
	switch (comparison) {
	case Comparison::EQUALS:
		return BinaryExecutor::Select<T, T, vellum::Equals>(left, right, sel, count, true_sel, false_sel);
	case Comparison::NOT_EQUALS:
		return BinaryExecutor::Select<T, T, vellum::NotEquals>(left, right, sel, count, true_sel, false_sel);
	case Comparison::GREATER_THAN:
		return BinaryExecutor::Select<T, T, vellum::GreaterThan>(left, right, sel, count, true_sel, false_sel);
	case Comparison::GREATER_THAN_EQUALS:
		return BinaryExecutor::Select<T, T, vellum::GreaterThanEquals>(left, right, sel, count, true_sel, false_sel);
	case Comparison::LESS_THAN:
		// the vector operation exchanges the inputs and runs the greater-than selection
		return VectorOperations::LessThan(left, right, sel, count, true_sel, false_sel);
	default:
		return VectorOperations::LessThanEquals(left, right, sel, count, true_sel, false_sel);
	}
}

struct ModelCase {
	idx_t count;
	Form left_form;
	Form right_form;
	Nulls nulls;
	Comparison comparison;
	Outputs outputs;
	InputSelection input;

	std::string Name() const {
		return std::string(FormName(left_form)) + " " + ComparisonName(comparison) + " " + FormName(right_form) +
		       ", count " + std::to_string(count) + ", nulls " + std::to_string(int(nulls)) + ", outputs " +
		       std::to_string(int(outputs)) + ", input selection " + std::to_string(int(input));
	}
};

//! One call against the model: the result, both outputs' entries, and that nothing was written
//! at or beyond count.
template <class T>
void CheckCase(std::mt19937 &generator, const Family<T> &family, const ModelCase &test_case) {
	SCOPED_TRACE(family.type.ToString() + ": " + test_case.Name());
	auto count = test_case.count;
	Rows<T> left_rows;
	Rows<T> right_rows;
	auto left = MakeInput(generator, family, test_case.left_form, count, test_case.nulls, left_rows);
	auto right = MakeInput(generator, family, test_case.right_form, count, test_case.nulls, right_rows);

	// recorded indexes are spread out and descending, so they never equal the row numbers
	std::vector<sel_t> recorded;
	for (idx_t i = 0; i < count; i++) {
		recorded.push_back(test_case.input == InputSelection::NONE ? static_cast<sel_t>(i)
		                                                           : static_cast<sel_t>(3 * (count - i) + 1));
	}
	const idx_t room = count + 8;
	SelectionVector input_sel(room);
	SelectionVector true_buffer(room);
	SelectionVector false_buffer(room);
	for (idx_t i = 0; i < room; i++) {
		input_sel.SetIndex(i, i < count ? recorded[i] : UNTOUCHED);
		true_buffer.SetIndex(i, UNTOUCHED);
		false_buffer.SetIndex(i, UNTOUCHED);
	}
	SelectionVector *true_sel = test_case.outputs == Outputs::FALSE_ONLY ? nullptr : &true_buffer;
	SelectionVector *false_sel = test_case.outputs == Outputs::TRUE_ONLY ? nullptr : &false_buffer;
	if (test_case.input == InputSelection::SHARED) {
		// filtering in place: the first output given is the input selection itself
		if (true_sel) {
			true_sel = &input_sel;
		} else {
			false_sel = &input_sel;
		}
	}
	auto sel = test_case.input == InputSelection::NONE ? nullptr : &input_sel;

	auto true_count = RunComparison<T>(test_case.comparison, left, right, sel, count, true_sel, false_sel);

	std::vector<sel_t> expected_true;
	std::vector<sel_t> expected_false;
	for (idx_t i = 0; i < count; i++) {
		bool holds = left_rows[i] && right_rows[i] &&
		             ModelOutcome(test_case.comparison, family.order(*left_rows[i], *right_rows[i]));
		(holds ? expected_true : expected_false).push_back(recorded[i]);
	}
	ASSERT_EQ(true_count, expected_true.size());
	if (true_sel) {
		EXPECT_EQ(Entries(*true_sel, 0, true_count), expected_true);
		EXPECT_EQ(Entries(*true_sel, count, room), std::vector<sel_t>(8, UNTOUCHED));
	}
	if (false_sel) {
		EXPECT_EQ(Entries(*false_sel, 0, count - true_count), expected_false);
		EXPECT_EQ(Entries(*false_sel, count, room), std::vector<sel_t>(8, UNTOUCHED));
	}
	if (!true_sel || !false_sel) {
		// the absent side's buffer was never handed out
		auto &absent = true_sel ? false_buffer : true_buffer;
		if (test_case.input != InputSelection::SHARED || &absent != &input_sel) {
			EXPECT_EQ(Entries(absent, 0, room), std::vector<sel_t>(room, UNTOUCHED));
		}
	}
}

//! Every pairing of forms, NULL pattern, comparison, output shape and input selection, at
//! counts around the 64-row words and the 2048-row vector.
template <class T>
void CheckFamilyAgainstModel(const Family<T> &family, uint32_t seed) {
	std::mt19937 generator(seed);
	const Form forms[] = {Form::FLAT, Form::CONSTANT, Form::DICTIONARY, Form::SLICED};
	const Comparison comparisons[] = {Comparison::EQUALS,       Comparison::NOT_EQUALS,
	                                  Comparison::GREATER_THAN, Comparison::GREATER_THAN_EQUALS,
	                                  Comparison::LESS_THAN,    Comparison::LESS_THAN_EQUALS};
	const Outputs outputs[] = {Outputs::BOTH, Outputs::TRUE_ONLY, Outputs::FALSE_ONLY};
	const InputSelection inputs[] = {InputSelection::NONE, InputSelection::SCATTERED, InputSelection::SHARED};
	const Nulls nulls[] = {Nulls::NONE, Nulls::SCATTERED, Nulls::WORDS};
	for (idx_t count : {idx_t(0), idx_t(1), idx_t(70), idx_t(2048), idx_t(2049)}) {
		for (auto left_form : forms) {
			for (auto right_form : forms) {
				for (auto null_pattern : nulls) {
					for (auto comparison : comparisons) {
						for (auto output : outputs) {
							for (auto input : inputs) {
								CheckCase(
								    generator, family,
								    ModelCase{count, left_form, right_form, null_pattern, comparison, output, input});
								if (::testing::Test::HasFatalFailure()) {
									return;
								}
							}
						}
					}
				}
			}
		}
	}
}

//! The three-way order of two native numbers.
template <class T>
int NativeOrder(const T &left, const T &right) {
	return left < right ? -1 : (right < left ? 1 : 0);
}

} // namespace comparison_select_test
} // namespace vellum
