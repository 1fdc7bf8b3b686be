#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum//common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/tableref.hpp"
#include "vellum/planner/expression.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

class FixedTableRef : public TableRef {
public:
	FixedTableRef() : TableRef(TableReferenceType::INVALID) {}
	std::string ToString() const override { return "t"; }
	unique_ptr<TableRef> Copy() override { return nullptr; }
};

} // namespace

// Binder errors point at the node that caused them, so the user sees the caret under it.
TEST(ExceptionQueryLocation, PositionedConstructorsTakeTheNodesLocation) {
	ConstantExpression parsed(Value::INTEGER(1));
	parsed.query_location = 7;
	BoundReferenceExpression bound(LogicalType::INTEGER, 0);
	bound.query_location = 12;
	FixedTableRef ref;
	ref.query_location = 3;

	auto from_parsed = CaptureError([&]() { throw BinderException(parsed, "bad %s", "expression"); });
	EXPECT_EQ(from_parsed.Type(), ExceptionType::BINDER);
	EXPECT_EQ(from_parsed.RawMessage(), "bad expression");
	EXPECT_EQ(from_parsed.ExtraInfo().at("position"), "7");

	auto from_bound = CaptureError([&]() { throw BinderException(bound, "bad %d", 42); });
	EXPECT_EQ(from_bound.ExtraInfo().at("position"), "12");

	auto from_ref = CaptureError([&]() { throw BinderException(ref, "bad table"); });
	EXPECT_EQ(from_ref.ExtraInfo().at("position"), "3");

	auto invalid_input = CaptureError([&]() { throw InvalidInputException(bound, "bad input %s", "x"); });
	EXPECT_EQ(invalid_input.Type(), ExceptionType::INVALID_INPUT);
	EXPECT_EQ(invalid_input.ExtraInfo().at("position"), "12");
}

TEST(ExceptionQueryLocation, NodesWithoutALocationAddNoPosition) {
	ConstantExpression parsed(Value::INTEGER(1));
	auto error = CaptureError([&]() { throw BinderException(parsed, "no location"); });
	EXPECT_EQ(error.ExtraInfo().count("position"), 0u);

	ErrorData data(ExceptionType::BINDER, "late location");
	parsed.query_location = 5;
	data.AddQueryLocation(parsed);
	EXPECT_EQ(data.ExtraInfo().at("position"), "5");
}

} // namespace vellum
