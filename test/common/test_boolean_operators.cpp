#include "../helpers/error_capture.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {

namespace {

Value T() {
	return Value::BOOLEAN(true);
}
Value F() {
	return Value::BOOLEAN(false);
}
Value N() {
	return Value(LogicalType::BOOLEAN);
}

enum class Layout { FLAT, CONSTANT, DICTIONARY };

//! A BOOLEAN vector holding the values in the layout (a constant holds values[0]).
void Fill(Vector &target, const vector<Value> &values, Layout layout) {
	if (layout == Layout::CONSTANT) {
		target.Reference(values[0]);
		return;
	}
	Vector flat(target.GetType());
	for (idx_t i = 0; i < values.size(); i++) {
		flat.SetValue(i, values[i]);
	}
	if (layout == Layout::FLAT) {
		target.Reference(flat);
		return;
	}
	// read in reverse through a selection
	Vector child(target.GetType());
	SelectionVector sel(values.size());
	for (idx_t i = 0; i < values.size(); i++) {
		child.SetValue(values.size() - 1 - i, values[i]);
		sel.SetIndex(i, values.size() - 1 - i);
	}
	target.Slice(child, sel, values.size());
}

std::string Render(Vector &vector, idx_t count) {
	std::string result;
	for (idx_t i = 0; i < count; i++) {
		auto value = vector.GetValue(i);
		result += (i ? "," : "") + (value.IsNull() ? std::string("N") : value.GetValue<bool>() ? "T" : "F");
	}
	return result;
}

TEST(BooleanOperators, AndOrFollowTheTruthTablesInEveryLayout) {
	const vector<Value> left{T(), T(), T(), F(), F(), F(), N(), N(), N()};
	const vector<Value> right{T(), F(), N(), T(), F(), N(), T(), F(), N()};
	for (auto layout : {Layout::FLAT, Layout::DICTIONARY}) {
		Vector a(LogicalType::BOOLEAN);
		Vector b(LogicalType::BOOLEAN);
		Fill(a, left, layout);
		Fill(b, right, layout);
		Vector conjunction(LogicalType::BOOLEAN);
		VectorOperations::And(a, b, conjunction, 9);
		EXPECT_EQ(conjunction.GetVectorType(), VectorType::FLAT_VECTOR);
		EXPECT_EQ(Render(conjunction, 9), "T,F,N,F,F,F,N,F,N");
		Vector disjunction(LogicalType::BOOLEAN);
		VectorOperations::Or(a, b, disjunction, 9);
		EXPECT_EQ(Render(disjunction, 9), "T,T,T,T,F,N,T,N,N");
	}
	struct ConstantCase {
		Value left;
		Value right;
		const char *conjunction;
		const char *disjunction;
	};
	const ConstantCase cases[] = {
	    {F(), N(), "F", "N"}, {T(), N(), "N", "T"}, {N(), N(), "N", "N"}, {T(), T(), "T", "T"}};
	for (auto &entry : cases) {
		Vector a(entry.left);
		Vector b(entry.right);
		Vector conjunction(LogicalType::BOOLEAN);
		Vector disjunction(LogicalType::BOOLEAN);
		// constants give a constant, also for a count of 0
		VectorOperations::And(a, b, conjunction, 0);
		VectorOperations::Or(a, b, disjunction, 0);
		EXPECT_EQ(conjunction.GetVectorType(), VectorType::CONSTANT_VECTOR);
		EXPECT_EQ(Render(conjunction, 1), entry.conjunction);
		EXPECT_EQ(Render(disjunction, 1), entry.disjunction);
	}
}

TEST(BooleanOperators, AnyNonzeroByteIsTrueAndOtherTypesAreRejected) {
	Vector two(LogicalType::UTINYINT);
	Vector zero(LogicalType::UTINYINT);
	FlatVector::GetData<uint8_t>(two)[0] = 2;
	FlatVector::GetData<uint8_t>(zero)[0] = 0;
	Vector result(LogicalType::BOOLEAN);
	VectorOperations::And(two, two, result, 1);
	EXPECT_EQ(Render(result, 1), "T");
	Vector disjunction(LogicalType::BOOLEAN);
	VectorOperations::Or(two, zero, disjunction, 1);
	EXPECT_EQ(Render(disjunction, 1), "T");

	Vector integer(LogicalType::INTEGER);
	Vector unused(LogicalType::BOOLEAN);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { VectorOperations::And(integer, two, unused, 1); }),
	          "Expected unified vector format of type UINT8, but found type INT32");
	Vector constant_integer(Value::INTEGER(1));
	Vector constant_true(T());
	EXPECT_EQ(
	    ErrorMessage<InternalException>([&]() { VectorOperations::Or(constant_integer, constant_true, unused, 1); }),
	    "Expected vector of type UINT8, but found vector of type INT32");
}

TEST(BooleanOperators, NotKeepsNullsAndSharesTheInputsValidity) {
	for (auto layout : {Layout::FLAT, Layout::DICTIONARY}) {
		Vector input(LogicalType::BOOLEAN);
		Fill(input, {T(), N(), F()}, layout);
		Vector result(LogicalType::BOOLEAN);
		VectorOperations::Not(input, result, 3);
		EXPECT_EQ(result.GetVectorType(), VectorType::FLAT_VECTOR);
		EXPECT_EQ(Render(result, 3), "F,N,T");
		if (layout == Layout::FLAT) {
			EXPECT_EQ(FlatVector::Validity(result).GetData(), FlatVector::Validity(input).GetData());
		}
	}
	// 70 rows: whole validity words, a word of NULLs and a partial word
	Vector wide(LogicalType::BOOLEAN);
	for (idx_t i = 0; i < 130; i++) {
		wide.SetValue(i, i >= 64 && i < 128 ? N() : Value::BOOLEAN(i % 2 == 0));
	}
	Vector negated(LogicalType::BOOLEAN);
	VectorOperations::Not(wide, negated, 130);
	for (idx_t i = 0; i < 130; i++) {
		auto value = negated.GetValue(i);
		if (i >= 64 && i < 128) {
			EXPECT_TRUE(value.IsNull()) << i;
		} else {
			EXPECT_EQ(value, Value::BOOLEAN(i % 2 != 0)) << i;
		}
	}
	Vector constant_null(N());
	Vector result(LogicalType::BOOLEAN);
	VectorOperations::Not(constant_null, result, 5);
	EXPECT_EQ(result.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_TRUE(ConstantVector::IsNull(result));
}

TEST(BooleanOperators, NullTestsNeverYieldNull) {
	Vector input(LogicalType::INTEGER);
	input.SetValue(0, Value::INTEGER(1));
	input.SetValue(1, Value(LogicalType::INTEGER));
	Vector is_null(LogicalType::BOOLEAN);
	Vector is_not_null(LogicalType::BOOLEAN);
	VectorOperations::IsNull(input, is_null, 2);
	VectorOperations::IsNotNull(input, is_not_null, 2);
	EXPECT_EQ(Render(is_null, 2), "F,T");
	EXPECT_EQ(Render(is_not_null, 2), "T,F");

	Vector constant_null(Value(LogicalType::INTEGER));
	VectorOperations::IsNull(constant_null, is_null, 2048);
	EXPECT_EQ(is_null.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(Render(is_null, 1), "T");

	Vector no_nulls(LogicalType::INTEGER);
	Vector all_valid(LogicalType::BOOLEAN);
	VectorOperations::IsNotNull(no_nulls, all_valid, 3);
	EXPECT_EQ(Render(all_valid, 3), "T,T,T");
	Vector wrong(LogicalType::INTEGER);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { VectorOperations::IsNull(input, wrong, 2); }),
	          "Expected vector of type BOOL, but found vector of type INT32");
}

TEST(BooleanOperators, DistinctFromTreatsNullAsAValue) {
	Vector left(LogicalType::INTEGER);
	Vector right(LogicalType::INTEGER);
	const Value null_int(LogicalType::INTEGER);
	const vector<std::pair<Value, Value>> rows{{Value::INTEGER(1), Value::INTEGER(1)},
	                                           {Value::INTEGER(1), Value::INTEGER(2)},
	                                           {null_int, Value::INTEGER(2)},
	                                           {null_int, null_int}};
	for (idx_t i = 0; i < rows.size(); i++) {
		left.SetValue(i, rows[i].first);
		right.SetValue(i, rows[i].second);
	}
	Vector distinct(LogicalType::BOOLEAN);
	Vector not_distinct(LogicalType::BOOLEAN);
	VectorOperations::DistinctFrom(left, right, distinct, 4);
	VectorOperations::NotDistinctFrom(left, right, not_distinct, 4);
	EXPECT_EQ(Render(distinct, 4), "F,T,T,F");
	EXPECT_EQ(Render(not_distinct, 4), "T,F,F,T");

	Vector constant_null(null_int);
	Vector constant_one(Value::INTEGER(1));
	VectorOperations::DistinctFrom(constant_null, constant_one, distinct, 0);
	EXPECT_EQ(distinct.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(Render(distinct, 1), "T");
}

} // namespace

} // namespace vellum
