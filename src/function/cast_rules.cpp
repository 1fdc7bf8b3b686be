#include "vellum/function/cast_rules.hpp"

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types.hpp"

#include <algorithm>

namespace vellum {

namespace {

constexpr int64_t NO_IMPLICIT_CAST = -1;

//! The cost of any implicit cast into a type, by the target's id.
int64_t TargetTypeCost(const LogicalType &to) {
	switch (to.id()) {
	case LogicalTypeId::ANY:
		return NumericCast<int64_t>(AnyType::GetCastScore(to));
	case LogicalTypeId::TEMPLATE:
		return 1000000;
	case LogicalTypeId::BIGINT:
		return 101;
	case LogicalTypeId::INTEGER:
		return 102;
	case LogicalTypeId::HUGEINT:
		return 103;
	case LogicalTypeId::DOUBLE:
		return 104;
	case LogicalTypeId::DECIMAL:
		return 105;
	case LogicalTypeId::BIGNUM:
		return 106;
	case LogicalTypeId::TIMESTAMP_NS:
		return 119;
	case LogicalTypeId::TIMESTAMP:
		return 120;
	case LogicalTypeId::TIMESTAMP_MS:
		return 121;
	case LogicalTypeId::TIMESTAMP_S:
		return 122;
	case LogicalTypeId::TIMESTAMP_TZ:
		return 123;
	case LogicalTypeId::VARCHAR:
		return 149;
	case LogicalTypeId::STRUCT:
	case LogicalTypeId::LIST:
	case LogicalTypeId::MAP:
	case LogicalTypeId::UNION:
	case LogicalTypeId::ARRAY:
		return 160;
	default:
		return 110;
	}
}

//! Whether `from` may widen implicitly to the different id `to`.
bool IsPermittedWidening(LogicalTypeId from, LogicalTypeId to) {
	using ID = LogicalTypeId;
	auto one_of = [to](std::initializer_list<ID> targets) {
		return std::find(targets.begin(), targets.end(), to) != targets.end();
	};
	switch (from) {
	case ID::TINYINT:
		return one_of({ID::SMALLINT, ID::INTEGER, ID::BIGINT, ID::DECIMAL, ID::FLOAT, ID::DOUBLE, ID::BIGNUM,
		               ID::HUGEINT});
	case ID::SMALLINT:
		return one_of({ID::INTEGER, ID::BIGINT, ID::DECIMAL, ID::FLOAT, ID::DOUBLE, ID::BIGNUM, ID::HUGEINT});
	case ID::INTEGER:
		return one_of({ID::BIGINT, ID::DECIMAL, ID::FLOAT, ID::DOUBLE, ID::BIGNUM, ID::HUGEINT});
	case ID::BIGINT:
		return one_of({ID::DECIMAL, ID::FLOAT, ID::DOUBLE, ID::BIGNUM, ID::HUGEINT});
	case ID::UTINYINT:
		return one_of({ID::SMALLINT, ID::INTEGER, ID::BIGINT, ID::DECIMAL, ID::FLOAT, ID::DOUBLE, ID::USMALLINT,
		               ID::UINTEGER, ID::UBIGINT, ID::BIGNUM, ID::UHUGEINT, ID::HUGEINT});
	case ID::USMALLINT:
		return one_of({ID::INTEGER, ID::BIGINT, ID::DECIMAL, ID::FLOAT, ID::DOUBLE, ID::UINTEGER, ID::UBIGINT,
		               ID::BIGNUM, ID::UHUGEINT, ID::HUGEINT});
	case ID::UINTEGER:
		return one_of({ID::BIGINT, ID::DECIMAL, ID::FLOAT, ID::DOUBLE, ID::UBIGINT, ID::BIGNUM, ID::UHUGEINT,
		               ID::HUGEINT});
	case ID::UBIGINT:
		return one_of({ID::DECIMAL, ID::FLOAT, ID::DOUBLE, ID::BIGNUM, ID::UHUGEINT, ID::HUGEINT});
	case ID::HUGEINT:
	case ID::UHUGEINT:
		return one_of({ID::DECIMAL, ID::FLOAT, ID::DOUBLE, ID::BIGNUM});
	case ID::DECIMAL:
		return one_of({ID::FLOAT, ID::DOUBLE});
	case ID::FLOAT:
		return one_of({ID::DOUBLE, ID::BIGNUM});
	case ID::DOUBLE:
		return one_of({ID::BIGNUM});
	case ID::BIGNUM:
		return one_of({ID::DOUBLE});
	case ID::DATE:
		return one_of({ID::TIMESTAMP_S, ID::TIMESTAMP_MS, ID::TIMESTAMP, ID::TIMESTAMP_NS, ID::TIMESTAMP_TZ});
	case ID::TIMESTAMP_S:
		return one_of({ID::TIMESTAMP_MS, ID::TIMESTAMP, ID::TIMESTAMP_NS});
	case ID::TIMESTAMP_MS:
		return one_of({ID::TIMESTAMP, ID::TIMESTAMP_NS});
	case ID::TIMESTAMP:
		return one_of({ID::TIMESTAMP_NS, ID::TIMESTAMP_TZ});
	case ID::TIMESTAMP_NS:
		return one_of({ID::TIMESTAMP});
	case ID::ENUM:
		return one_of({ID::VARCHAR});
	case ID::VARIANT:
		return true;
	default:
		return false;
	}
}

//! Whether the type is fully specified, as a string literal's target must be.
bool LogicalTypeIsValid(const LogicalType &type) {
	switch (type.id()) {
	case LogicalTypeId::INVALID:
	case LogicalTypeId::UNKNOWN:
	case LogicalTypeId::ANY:
		return false;
	case LogicalTypeId::DECIMAL:
		return type.AuxInfo() != nullptr;
	case LogicalTypeId::STRUCT:
	case LogicalTypeId::UNION:
	case LogicalTypeId::VARIANT:
		if (!type.AuxInfo()) {
			return false;
		}
		for (auto &child : StructType::GetChildTypes(type)) {
			if (!LogicalTypeIsValid(child.second)) {
				return false;
			}
		}
		return true;
	case LogicalTypeId::LIST:
	case LogicalTypeId::MAP:
		return type.AuxInfo() && LogicalTypeIsValid(ListType::GetChildType(type));
	case LogicalTypeId::ARRAY:
		return type.AuxInfo() && LogicalTypeIsValid(ArrayType::GetChildType(type));
	default:
		return true;
	}
}

//! A cast into a UNION: the cheapest member that the source reaches.
int64_t CastToUnion(const LogicalType &from, const LogicalType &to) {
	if (!to.AuxInfo()) {
		return NO_IMPLICIT_CAST;
	}
	int64_t cheapest = NO_IMPLICIT_CAST;
	for (idx_t member = 0; member < UnionType::GetMemberCount(to); member++) {
		auto cost = CastRules::ImplicitCast(from, UnionType::GetMemberType(to, member));
		if (cost >= 0 && (cheapest < 0 || cost < cheapest)) {
			cheapest = cost;
		}
	}
	return cheapest;
}

int64_t CastUnionToUnion(const LogicalType &from, const LogicalType &to) {
	if (!to.AuxInfo()) {
		return 0;
	}
	if (!from.AuxInfo()) {
		return NO_IMPLICIT_CAST;
	}
	int64_t cost = NO_IMPLICIT_CAST;
	for (idx_t from_member = 0; from_member < UnionType::GetMemberCount(from); from_member++) {
		auto &name = UnionType::GetMemberName(from, from_member);
		bool found = false;
		for (idx_t to_member = 0; to_member < UnionType::GetMemberCount(to); to_member++) {
			if (StringUtil::CIEquals(name, UnionType::GetMemberName(to, to_member))) {
				auto member_cost = CastRules::ImplicitCast(UnionType::GetMemberType(from, from_member),
				                                           UnionType::GetMemberType(to, to_member));
				cost = std::max(cost, member_cost);
				found = true;
				break;
			}
		}
		if (!found) {
			return NO_IMPLICIT_CAST;
		}
	}
	return cost;
}

int64_t CastStructToStruct(const LogicalType &from, const LogicalType &to) {
	if (!to.AuxInfo()) {
		return 0;
	}
	if (!from.AuxInfo()) {
		return NO_IMPLICIT_CAST;
	}
	auto &from_children = StructType::GetChildTypes(from);
	auto &to_children = StructType::GetChildTypes(to);
	if (from_children.size() != to_children.size()) {
		return NO_IMPLICIT_CAST;
	}
	int64_t cost = NO_IMPLICIT_CAST;
	if (StructType::IsUnnamed(from) || StructType::IsUnnamed(to)) {
		for (idx_t i = 0; i < from_children.size(); i++) {
			auto child_cost = CastRules::ImplicitCast(from_children[i].second, to_children[i].second);
			if (child_cost < 0) {
				return NO_IMPLICIT_CAST;
			}
			cost = std::max(cost, child_cost);
		}
		return cost;
	}
	case_insensitive_map_t<idx_t> to_positions;
	for (idx_t i = 0; i < to_children.size(); i++) {
		if (!to_positions.emplace(to_children[i].first, i).second) {
			return NO_IMPLICIT_CAST;
		}
	}
	for (auto &from_child : from_children) {
		auto entry = to_positions.find(from_child.first);
		if (entry == to_positions.end()) {
			return NO_IMPLICIT_CAST;
		}
		auto child_cost = CastRules::ImplicitCast(from_child.second, to_children[entry->second].second);
		to_positions.erase(entry);
		if (child_cost < 0) {
			return NO_IMPLICIT_CAST;
		}
		cost = std::max(cost, child_cost);
	}
	return cost;
}

int64_t CastFromList(const LogicalType &from, const LogicalType &to) {
	if (!from.AuxInfo()) {
		// a LIST without element type is a parameter pattern, never the type of a value
		return NO_IMPLICIT_CAST;
	}
	auto &from_child = ListType::GetChildType(from);
	switch (to.id()) {
	case LogicalTypeId::LIST: {
		if (!to.AuxInfo()) {
			return NO_IMPLICIT_CAST;
		}
		auto cost = CastRules::ImplicitCast(from_child, ListType::GetChildType(to));
		return cost > 0 ? cost - 1 : cost;
	}
	case LogicalTypeId::ARRAY:
		if (!to.AuxInfo() || ArrayType::IsAnySize(to)) {
			return NO_IMPLICIT_CAST;
		}
		return CastRules::ImplicitCast(from_child, ArrayType::GetChildType(to));
	case LogicalTypeId::UNION:
		return CastToUnion(from, to);
	default:
		return NO_IMPLICIT_CAST;
	}
}

int64_t CastFromArray(const LogicalType &from, const LogicalType &to) {
	if (!from.AuxInfo()) {
		return NO_IMPLICIT_CAST;
	}
	auto &from_child = ArrayType::GetChildType(from);
	switch (to.id()) {
	case LogicalTypeId::ARRAY: {
		if (!to.AuxInfo()) {
			return NO_IMPLICIT_CAST;
		}
		if (ArrayType::GetSize(from) != ArrayType::GetSize(to) && !ArrayType::IsAnySize(to)) {
			return NO_IMPLICIT_CAST;
		}
		auto cost = CastRules::ImplicitCast(from_child, ArrayType::GetChildType(to));
		return cost > 99 ? cost - 1 : cost;
	}
	case LogicalTypeId::LIST: {
		if (!to.AuxInfo()) {
			return NO_IMPLICIT_CAST;
		}
		auto cost = CastRules::ImplicitCast(from_child, ListType::GetChildType(to));
		return cost < 0 ? NO_IMPLICIT_CAST : cost + 1;
	}
	case LogicalTypeId::UNION:
		return CastToUnion(from, to);
	default:
		return NO_IMPLICIT_CAST;
	}
}

int64_t CastFromIntegerLiteral(const LogicalType &from, const LogicalType &to) {
	auto natural_type = IntegerLiteral::GetType(from);
	if (to.id() == natural_type.id()) {
		return 0;
	}
	if (IntegerLiteral::FitsInType(from, to)) {
		auto cost = TargetTypeCost(to);
		if (cost < 100) {
			throw InternalException("Integer literal implicit cast - TargetTypeCost should be >= 100");
		}
		return cost - 90;
	}
	return CastRules::ImplicitCast(natural_type, to);
}

} // namespace

LogicalType PrepareTypeForCastRecursive(const LogicalType &type) {
	switch (type.id()) {
	case LogicalTypeId::ANY:
		return AnyType::GetTargetType(type);
	case LogicalTypeId::LIST:
		if (!type.AuxInfo()) {
			return type;
		}
		return LogicalType::LIST(PrepareTypeForCastRecursive(ListType::GetChildType(type)));
	default:
		return type;
	}
}

int64_t CastRules::ImplicitCast(const LogicalType &from, const LogicalType &to) {
	if (from.id() == LogicalTypeId::SQLNULL) {
		// a NULL converts to anything
		return to.id() == LogicalTypeId::TEMPLATE ? 5 : TargetTypeCost(to);
	}
	if (to.id() == LogicalTypeId::ANY || to.id() == LogicalTypeId::TEMPLATE) {
		return TargetTypeCost(to);
	}
	if (from.id() == LogicalTypeId::ANY && to.IsTemplated()) {
		return TargetTypeCost(to);
	}
	if (from.id() == LogicalTypeId::UNKNOWN) {
		return 0;
	}
	if (from.id() == LogicalTypeId::STRING_LITERAL) {
		if (!LogicalTypeIsValid(to)) {
			return NO_IMPLICIT_CAST;
		}
		return to.id() == LogicalTypeId::VARCHAR && !to.HasAlias() ? 1 : 20;
	}
	if (from.id() == LogicalTypeId::INTEGER_LITERAL) {
		return CastFromIntegerLiteral(from, to);
	}
	if (from.GetAlias() != to.GetAlias()) {
		return NO_IMPLICIT_CAST;
	}
	switch (from.id()) {
	case LogicalTypeId::LIST:
		return CastFromList(from, to);
	case LogicalTypeId::ARRAY:
		return CastFromArray(from, to);
	case LogicalTypeId::UNION:
		if (to.id() != LogicalTypeId::UNION) {
			return NO_IMPLICIT_CAST;
		}
		return CastUnionToUnion(from, to);
	default:
		break;
	}
	if (to.id() == LogicalTypeId::UNION) {
		return CastToUnion(from, to);
	}
	if (from.id() == LogicalTypeId::STRUCT) {
		if (to.id() != LogicalTypeId::STRUCT) {
			return NO_IMPLICIT_CAST;
		}
		return CastStructToStruct(from, to);
	}
	if (from.id() == to.id()) {
		return 0;
	}
	return IsPermittedWidening(from.id(), to.id()) ? TargetTypeCost(to) : NO_IMPLICIT_CAST;
}

} // namespace vellum
