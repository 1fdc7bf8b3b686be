#pragma once

#include "vellum/common/enum_util.hpp"
#include "vellum/common/enums/order_type.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_expression.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class Deserializer;
class Serializer;

//! The kind of a result modifier. Persisted by value: never renumber.
enum class ResultModifierType : uint8_t {
	LIMIT_MODIFIER = 1,
	ORDER_MODIFIER = 2,
	DISTINCT_MODIFIER = 3,
	LIMIT_PERCENT_MODIFIER = 4
};

template <>
const char *EnumUtil::ToChars<ResultModifierType>(ResultModifierType value);
template <>
ResultModifierType EnumUtil::FromString<ResultModifierType>(const char *value);

//! One ORDER BY term: direction, NULL placement and the sort expression.
struct OrderByNode {
	OrderByNode(OrderType type, OrderByNullType null_order, unique_ptr<ParsedExpression> expression);

	OrderType type;
	OrderByNullType null_order;
	unique_ptr<ParsedExpression> expression;

	//! The expression, then " ASC"/" DESC" and " NULLS FIRST"/" NULLS LAST"
	//! where they are not the defaults.
	std::string ToString() const;
	OrderByNode Copy() const;

	void Serialize(Serializer &serializer) const;
	static OrderByNode Deserialize(Deserializer &deserializer);
};

//! ORDER BY, LIMIT/OFFSET, LIMIT ... % and DISTINCT [ON] of a query node,
//! applied in list order.
class ResultModifier {
public:
	explicit ResultModifier(ResultModifierType type) : type(type) {}
	virtual ~ResultModifier() = default;

	ResultModifierType type;

public:
	//! Types equal, then the subclass's fields.
	virtual bool Equals(const ResultModifier &other) const;
	virtual unique_ptr<ResultModifier> Copy() const = 0;

	//! Writes "type"; subclasses add their own properties.
	virtual void Serialize(Serializer &serializer) const;
	//! Throws SerializationException "Unsupported type for deserialization of
	//! ResultModifier!" for an unknown type.
	static unique_ptr<ResultModifier> Deserialize(Deserializer &deserializer);

	//! InternalException "Failed to cast result modifier to type - result
	//! modifier type mismatch" when the modifier is not of the class.
	template <class TARGET>
	TARGET &Cast() {
		if (type != TARGET::TYPE) {
			ThrowCastMismatch();
		}
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		if (type != TARGET::TYPE) {
			ThrowCastMismatch();
		}
		return static_cast<const TARGET &>(*this);
	}

private:
	[[noreturn]] static void ThrowCastMismatch();
};

//! LIMIT and OFFSET with row counts; either may be absent.
class LimitModifier : public ResultModifier {
public:
	static constexpr const ResultModifierType TYPE = ResultModifierType::LIMIT_MODIFIER;

	LimitModifier() : ResultModifier(TYPE) {}

	unique_ptr<ParsedExpression> limit;
	unique_ptr<ParsedExpression> offset;

public:
	bool Equals(const ResultModifier &other) const override;
	unique_ptr<ResultModifier> Copy() const override;
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<ResultModifier> Deserialize(Deserializer &deserializer);
};

//! ORDER BY.
class OrderModifier : public ResultModifier {
public:
	static constexpr const ResultModifierType TYPE = ResultModifierType::ORDER_MODIFIER;

	OrderModifier() : ResultModifier(TYPE) {}

	vector<OrderByNode> orders;

public:
	//! Orders pairwise equal in direction and expression; NULL placement is
	//! not compared.
	bool Equals(const ResultModifier &other) const override;
	//! Both null or the same object, or both present and equal.
	static bool Equals(const unique_ptr<OrderModifier> &left, const unique_ptr<OrderModifier> &right);
	unique_ptr<ResultModifier> Copy() const override;
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<ResultModifier> Deserialize(Deserializer &deserializer);
};

//! DISTINCT, or DISTINCT ON the targets; no targets is plain DISTINCT.
class DistinctModifier : public ResultModifier {
public:
	static constexpr const ResultModifierType TYPE = ResultModifierType::DISTINCT_MODIFIER;

	DistinctModifier() : ResultModifier(TYPE) {}

	vector<unique_ptr<ParsedExpression>> distinct_on_targets;

public:
	bool Equals(const ResultModifier &other) const override;
	unique_ptr<ResultModifier> Copy() const override;
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<ResultModifier> Deserialize(Deserializer &deserializer);
};

//! LIMIT given as a percentage of the rows, with OFFSET.
class LimitPercentModifier : public ResultModifier {
public:
	static constexpr const ResultModifierType TYPE = ResultModifierType::LIMIT_PERCENT_MODIFIER;

	LimitPercentModifier() : ResultModifier(TYPE) {}

	unique_ptr<ParsedExpression> limit;
	unique_ptr<ParsedExpression> offset;

public:
	bool Equals(const ResultModifier &other) const override;
	unique_ptr<ResultModifier> Copy() const override;
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<ResultModifier> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
