#include "vellum/common/types.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {

namespace {

//! The question Vector::SetValue asks: must a NULL reach nested children?
bool IsStructOrArrayRecursive(const LogicalType &type) {
	return TypeVisitor::Contains(type, [](const LogicalType &candidate) {
		auto physical_type = candidate.InternalType();
		return physical_type == PhysicalType::STRUCT || physical_type == PhysicalType::ARRAY;
	});
}

} // namespace

TEST(TypeVisitor, FindsStructsAndArraysAtAnyDepth) {
	child_list_t<LogicalType> fields {{"a", LogicalType::INTEGER}};
	child_list_t<LogicalType> members {{"n", LogicalType::INTEGER}, {"s", LogicalType::STRUCT(fields)}};
	struct Case {
		std::string name;
		LogicalType type;
		bool expected;
	};
	const Case cases[] = {
	    {"VARCHAR", LogicalType::VARCHAR, false},
	    {"LIST of INTEGER", LogicalType::LIST(LogicalType::INTEGER), false},
	    {"STRUCT", LogicalType::STRUCT(fields), true},
	    {"LIST of STRUCT", LogicalType::LIST(LogicalType::STRUCT(fields)), true},
	    {"MAP with an ARRAY value", LogicalType::MAP(LogicalType::VARCHAR, LogicalType::ARRAY(LogicalType::INTEGER, 2)),
	     true},
	    {"MAP with an ARRAY key", LogicalType::MAP(LogicalType::ARRAY(LogicalType::INTEGER, 2), LogicalType::VARCHAR),
	     true},
	    {"UNION with a STRUCT member", LogicalType::UNION(members), true},
	    {"ARRAY of INTEGER", LogicalType::ARRAY(LogicalType::INTEGER, 3), true},
	    {"LIST of LIST of ARRAY", LogicalType::LIST(LogicalType::LIST(LogicalType::ARRAY(LogicalType::VARCHAR, 1))),
	     true},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		EXPECT_EQ(IsStructOrArrayRecursive(entry.type), entry.expected);
	}
}

TEST(TypeVisitor, ChecksTheTypeItselfFirstAndStopsAtTypesWithoutChildren) {
	EXPECT_TRUE(TypeVisitor::Contains(LogicalType::INTEGER, LogicalTypeId::INTEGER));
	EXPECT_TRUE(TypeVisitor::Contains(LogicalType::LIST(LogicalType::INTEGER), LogicalTypeId::LIST));
	EXPECT_TRUE(TypeVisitor::Contains(LogicalType::LIST(LogicalType::INTEGER), LogicalTypeId::INTEGER));
	// a nested type without its extra type information has no children to enter
	EXPECT_FALSE(TypeVisitor::Contains(LogicalType(LogicalTypeId::LIST), LogicalTypeId::INTEGER));
	EXPECT_FALSE(TypeVisitor::Contains(LogicalType(LogicalTypeId::STRUCT), LogicalTypeId::INTEGER));
}

} // namespace vellum
