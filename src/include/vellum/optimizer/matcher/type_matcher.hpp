#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

//! A test of an expression's return type, part of an expression pattern.
class TypeMatcher {
public:
	virtual ~TypeMatcher() = default;

	virtual bool Match(const LogicalType &type) = 0;
};

//! Accepts the types of one type id.
class TypeMatcherId : public TypeMatcher {
public:
	explicit TypeMatcherId(LogicalTypeId type_id) : type_id(type_id) {}

	LogicalTypeId type_id;

	bool Match(const LogicalType &type) override;
};

//! Accepts the integral types, the 128-bit ones included.
class IntegerTypeMatcher : public TypeMatcher {
public:
	bool Match(const LogicalType &type) override;
};

//! Accepts the types equal to one of `types`.
class SetTypesMatcher : public TypeMatcher {
public:
	explicit SetTypesMatcher(vector<LogicalType> types) : types(std::move(types)) {}

	vector<LogicalType> types;

	bool Match(const LogicalType &type) override;
};

//! TINYINT, SMALLINT, INTEGER, BIGINT and their unsigned forms: the integers without the
//! 128-bit ones.
unique_ptr<TypeMatcher> GetSmallIntegerTypesMatcher();

} // namespace vellum
