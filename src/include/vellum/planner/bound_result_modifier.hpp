#pragma once

#include "vellum/common/enum_util.hpp"
#include "vellum/common/enums/order_type.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/result_modifier.hpp"
#include "vellum/planner/expression.hpp"

#include <cstdint>
#include <set>
#include <string>

namespace vellum {

class BaseStatistics;
class Deserializer;
class Serializer;

//! Which field of a BoundLimitNode is meaningful. Persisted by value: never renumber.
enum class LimitNodeType : uint8_t {
	UNSET = 0,
	CONSTANT_VALUE = 1,
	CONSTANT_PERCENTAGE = 2,
	EXPRESSION_VALUE = 3,
	EXPRESSION_PERCENTAGE = 4
};

//! DISTINCT or DISTINCT ON. Persisted by value: never renumber.
enum class DistinctType : uint8_t { DISTINCT = 0, DISTINCT_ON = 1 };

template <>
const char *EnumUtil::ToChars<LimitNodeType>(LimitNodeType value);
template <>
LimitNodeType EnumUtil::FromString<LimitNodeType>(const char *value);
template <>
const char *EnumUtil::ToChars<DistinctType>(DistinctType value);
template <>
DistinctType EnumUtil::FromString<DistinctType>(const char *value);

//! A set of positions in a list of group expressions.
using GroupingSet = std::set<idx_t>;

//! One bound ORDER BY key: direction, NULL placement, the key expression and, when known, its
//! statistics. Movable; copied only through Copy.
struct BoundOrderByNode {
	BoundOrderByNode(OrderType type, OrderByNullType null_order, unique_ptr<Expression> expression);
	BoundOrderByNode(OrderType type, OrderByNullType null_order, unique_ptr<Expression> expression,
	                 unique_ptr<BaseStatistics> stats);
	BoundOrderByNode(BoundOrderByNode &&other) noexcept;
	BoundOrderByNode &operator=(BoundOrderByNode &&other) noexcept;
	~BoundOrderByNode();

	OrderType type;
	OrderByNullType null_order;
	unique_ptr<Expression> expression;
	unique_ptr<BaseStatistics> stats;

public:
	//! The expression's text, then " ASC"/" DESC" and " NULLS FIRST"/" NULLS LAST" where set.
	std::string ToString() const;
	//! "ASC" or "DESC" (every value but ASCENDING), then " NULLS FIRST" or " NULLS LAST" (every
	//! value but NULLS_FIRST): the key's description without the expression.
	std::string GetOrderModifier() const;
	//! Type, null order and expression equal; statistics are not compared.
	bool Equals(const BoundOrderByNode &other) const;
	BoundOrderByNode Copy() const;

	//! 100 "type", 101 "null_order", 102 "expression"; statistics are not stored.
	void Serialize(Serializer &serializer) const;
	static BoundOrderByNode Deserialize(Deserializer &deserializer);
};

//! A bound LIMIT or OFFSET value: unset, a constant row count, a constant percentage, or an
//! expression that evaluates to either.
class BoundLimitNode {
public:
	BoundLimitNode();
	//! InternalException "Information loss on integer cast: ..." for a negative value.
	explicit BoundLimitNode(int64_t constant_value);
	explicit BoundLimitNode(double constant_percentage);
	BoundLimitNode(unique_ptr<Expression> expression, bool is_percentage);
	BoundLimitNode(LimitNodeType type, idx_t constant_integer, double constant_percentage,
	               unique_ptr<Expression> expression);

	static BoundLimitNode ConstantValue(int64_t value);
	static BoundLimitNode ConstantPercentage(double percentage);
	static BoundLimitNode ExpressionValue(unique_ptr<Expression> expression);
	static BoundLimitNode ExpressionPercentage(unique_ptr<Expression> expression);

	LimitNodeType Type() const { return type; }
	//! Each accessor throws InternalException naming itself when the kind does not match.
	idx_t GetConstantValue() const;
	double GetConstantPercentage() const;
	const Expression &GetValueExpression() const;
	const Expression &GetPercentageExpression() const;

	//! The expression slot, whatever the kind; walkers read and replace it directly.
	unique_ptr<Expression> &GetExpression() { return expression; }
	const unique_ptr<Expression> &GetExpression() const { return expression; }

	//! 100 "type", 101 "constant_integer", 102 "constant_percentage", 103 "expression".
	void Serialize(Serializer &serializer) const;
	static BoundLimitNode Deserialize(Deserializer &deserializer);

private:
	LimitNodeType type = LimitNodeType::UNSET;
	idx_t constant_integer = 0;
	double constant_percentage = -1;
	unique_ptr<Expression> expression;
};

//! A bound ORDER BY, LIMIT or DISTINCT clause hanging off a bound query node until the planner
//! turns it into an operator.
class BoundResultModifier {
public:
	explicit BoundResultModifier(ResultModifierType type);
	virtual ~BoundResultModifier();

	ResultModifierType type;

public:
	//! InternalException "Failed to cast result modifier to type - result modifier type mismatch"
	//! when the modifier is not of the class.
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

//! LIMIT and OFFSET; a percentage limit is bound here too, its limit of a percentage kind.
class BoundLimitModifier : public BoundResultModifier {
public:
	static constexpr const ResultModifierType TYPE = ResultModifierType::LIMIT_MODIFIER;

	BoundLimitModifier();

	BoundLimitNode limit_val;
	BoundLimitNode offset_val;
};

//! The keys of an ORDER BY, most significant first.
class BoundOrderModifier : public BoundResultModifier {
public:
	static constexpr const ResultModifierType TYPE = ResultModifierType::ORDER_MODIFIER;

	BoundOrderModifier();

	vector<BoundOrderByNode> orders;

public:
	unique_ptr<BoundOrderModifier> Copy() const;
	//! The same number of keys, pairwise Equals in order.
	static bool Equals(const BoundOrderModifier &left, const BoundOrderModifier &right);
	//! The same object or both null; false when exactly one is null; else the above.
	static bool Equals(const unique_ptr<BoundOrderModifier> &left, const unique_ptr<BoundOrderModifier> &right);

	//! Simplify of the own keys.
	bool Simplify(const vector<unique_ptr<Expression>> &groups, optional_ptr<vector<GroupingSet>> grouping_sets);
	//! Drops the keys that cannot change the order of an ordered aggregate: repeats of an
	//! earlier key, and group expressions that every grouping set holds (a single value per
	//! group). Returns true when no key is left.
	static bool Simplify(vector<BoundOrderByNode> &orders, const vector<unique_ptr<Expression>> &groups,
	                     optional_ptr<vector<GroupingSet>> grouping_sets);

	//! 100 "orders".
	void Serialize(Serializer &serializer) const;
	static unique_ptr<BoundOrderModifier> Deserialize(Deserializer &deserializer);
};

//! DISTINCT (no targets) or DISTINCT ON (the targets).
class BoundDistinctModifier : public BoundResultModifier {
public:
	static constexpr const ResultModifierType TYPE = ResultModifierType::DISTINCT_MODIFIER;

	BoundDistinctModifier();

	DistinctType distinct_type;
	vector<unique_ptr<Expression>> target_distincts;
};

} // namespace vellum
