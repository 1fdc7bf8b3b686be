#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/extra_type_info.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/function/cast_rules.hpp"
#include "vellum/main/config.hpp"

#include <algorithm>

namespace vellum {

// The common type of two types. One procedure serves both modes: in try mode a pair
// without a common type fails; in force mode it falls back to a ranking of the ids. Nested
// children are combined in the same mode as their parents.

namespace {

enum class PromotionMode : uint8_t { TRY, FORCE };

bool CombineTypes(const LogicalType &left, const LogicalType &right, LogicalType &result, PromotionMode mode);

//! Force mode's last resort: the higher-ranked id wins, the left one on a tie.
idx_t TypeRank(LogicalTypeId id) {
	switch (id) {
	case LogicalTypeId::INVALID:
	case LogicalTypeId::SQLNULL:
	case LogicalTypeId::UNKNOWN:
	case LogicalTypeId::ANY:
	case LogicalTypeId::TEMPLATE:
	case LogicalTypeId::STRING_LITERAL:
	case LogicalTypeId::INTEGER_LITERAL:
		return 0;
	case LogicalTypeId::BOOLEAN:
		return 10;
	case LogicalTypeId::UTINYINT:
		return 11;
	case LogicalTypeId::TINYINT:
		return 12;
	case LogicalTypeId::USMALLINT:
		return 13;
	case LogicalTypeId::SMALLINT:
		return 14;
	case LogicalTypeId::UINTEGER:
		return 15;
	case LogicalTypeId::INTEGER:
		return 16;
	case LogicalTypeId::UBIGINT:
		return 17;
	case LogicalTypeId::BIGINT:
		return 18;
	case LogicalTypeId::UHUGEINT:
		return 19;
	case LogicalTypeId::HUGEINT:
		return 20;
	case LogicalTypeId::DECIMAL:
		return 21;
	case LogicalTypeId::FLOAT:
		return 22;
	case LogicalTypeId::DOUBLE:
		return 23;
	case LogicalTypeId::TIME:
	case LogicalTypeId::TIME_TZ:
		return 50;
	case LogicalTypeId::TIME_NS:
		return 51;
	case LogicalTypeId::DATE:
		return 52;
	case LogicalTypeId::TIMESTAMP_S:
		return 53;
	case LogicalTypeId::TIMESTAMP_MS:
		return 54;
	case LogicalTypeId::TIMESTAMP:
	case LogicalTypeId::TIMESTAMP_TZ:
		return 55;
	case LogicalTypeId::TIMESTAMP_NS:
		return 56;
	case LogicalTypeId::INTERVAL:
		return 58;
	case LogicalTypeId::CHAR:
		return 75;
	case LogicalTypeId::VARCHAR:
		return 77;
	case LogicalTypeId::ENUM:
		return 78;
	case LogicalTypeId::BIT:
		return 100;
	case LogicalTypeId::BLOB:
		return 101;
	case LogicalTypeId::UUID:
		return 102;
	case LogicalTypeId::BIGNUM:
		return 103;
	case LogicalTypeId::STRUCT:
		return 125;
	case LogicalTypeId::LIST:
	case LogicalTypeId::ARRAY:
		return 126;
	case LogicalTypeId::MAP:
		return 127;
	case LogicalTypeId::TABLE:
	case LogicalTypeId::UNION:
	case LogicalTypeId::VARIANT:
		return 150;
	default:
		return 1000;
	}
}

//! Where the procedure has no answer: false in try mode, the higher-ranked side in force
//! mode.
bool NoCommonType(const LogicalType &left, const LogicalType &right, LogicalType &result, PromotionMode mode) {
	if (mode == PromotionMode::TRY) {
		return false;
	}
	result = TypeRank(right.id()) > TypeRank(left.id()) ? right : left;
	return true;
}

//! The common type of two numeric types that neither casts implicitly to the other.
LogicalType CombineNumericTypes(const LogicalType &left, const LogicalType &right) {
	auto &a = uint8_t(left.id()) <= uint8_t(right.id()) ? left : right;
	auto &b = uint8_t(left.id()) <= uint8_t(right.id()) ? right : left;
	if (a.id() == LogicalTypeId::BIGINT || b.id() == LogicalTypeId::UBIGINT) {
		return LogicalType::HUGEINT;
	}
	if (a.id() == LogicalTypeId::INTEGER || b.id() == LogicalTypeId::UINTEGER) {
		return LogicalType::BIGINT;
	}
	if (b.id() == LogicalTypeId::USMALLINT || a.id() == LogicalTypeId::SMALLINT) {
		return LogicalType::INTEGER;
	}
	if (b.id() == LogicalTypeId::UTINYINT || a.id() == LogicalTypeId::TINYINT) {
		return LogicalType::SMALLINT;
	}
	if (a.id() == LogicalTypeId::UHUGEINT || b.id() == LogicalTypeId::HUGEINT) {
		return LogicalType::DOUBLE;
	}
	throw InternalException("Cannot combine these numeric types (%s & %s)", a.ToString(), b.ToString());
}

//! The DECIMAL `decimal` grown to hold every value of `other`.
LogicalType DecimalSizeCheck(const LogicalType &decimal, const LogicalType &other) {
	auto width = DecimalType::GetWidth(decimal);
	auto scale = DecimalType::GetScale(decimal);
	uint8_t other_width;
	uint8_t other_scale;
	if (!other.GetDecimalProperties(other_width, other_scale)) {
		throw InternalException("Type provided to DecimalSizeCheck was not a numeric type");
	}
	if (other_width <= width - scale) {
		return decimal;
	}
	auto new_width = std::min<idx_t>(idx_t(other_width) + scale, DecimalType::MaxWidth());
	return LogicalType::DECIMAL(NumericCast<uint8_t>(new_width), scale);
}

LogicalType CombineDecimals(const LogicalType &left, const LogicalType &right) {
	auto left_width = DecimalType::GetWidth(left);
	auto left_scale = DecimalType::GetScale(left);
	auto right_width = DecimalType::GetWidth(right);
	auto right_scale = DecimalType::GetScale(right);
	// a scale above the width is a malformed decimal; the checked casts report it
	auto integer_digits = std::max(NumericCast<uint8_t>(left_width - left_scale),
	                               NumericCast<uint8_t>(right_width - right_scale));
	auto scale = std::max(left_scale, right_scale);
	auto width = idx_t(integer_digits) + scale;
	if (width > DecimalType::MaxWidth()) {
		width = DecimalType::MaxWidth();
		scale = NumericCast<uint8_t>(width - integer_digits);
	}
	return LogicalType::DECIMAL(NumericCast<uint8_t>(width), scale);
}

bool CombineStructsByPosition(const LogicalType &left, const LogicalType &right, LogicalType &result,
                              PromotionMode mode) {
	auto &left_children = StructType::GetChildTypes(left);
	auto &right_children = StructType::GetChildTypes(right);
	if (left_children.size() != right_children.size()) {
		return NoCommonType(left, right, result, mode);
	}
	bool left_named = !StructType::IsUnnamed(left);
	child_list_t<LogicalType> children;
	for (idx_t i = 0; i < left_children.size(); i++) {
		LogicalType child_type;
		if (!CombineTypes(left_children[i].second, right_children[i].second, child_type, mode)) {
			return false;
		}
		auto &name = left_named ? left_children[i].first : right_children[i].first;
		children.emplace_back(name, std::move(child_type));
	}
	result = LogicalType::STRUCT(std::move(children));
	return true;
}

bool CombineStructsByName(const LogicalType &left, const LogicalType &right, LogicalType &result,
                          PromotionMode mode) {
	auto &left_children = StructType::GetChildTypes(left);
	auto &right_children = StructType::GetChildTypes(right);

	// right's children by name, in right's order; a repeated name keeps its first place and
	// takes the later child
	vector<std::pair<string, idx_t>> right_entries;
	vector<bool> right_used;
	case_insensitive_map_t<idx_t> right_positions;
	for (idx_t j = 0; j < right_children.size(); j++) {
		auto entry = right_positions.find(right_children[j].first);
		if (entry == right_positions.end()) {
			right_positions[right_children[j].first] = right_entries.size();
			right_entries.emplace_back(right_children[j].first, j);
			right_used.push_back(false);
		} else {
			right_entries[entry->second].second = j;
		}
	}

	child_list_t<LogicalType> children;
	for (auto &left_child : left_children) {
		auto entry = right_positions.find(left_child.first);
		if (entry == right_positions.end() || right_used[entry->second]) {
			children.push_back(left_child);
			continue;
		}
		auto &right_child = right_children[right_entries[entry->second].second];
		LogicalType child_type;
		if (!CombineTypes(left_child.second, right_child.second, child_type, mode)) {
			return false;
		}
		children.emplace_back(left_child.first, std::move(child_type));
		right_used[entry->second] = true;
	}
	for (idx_t k = 0; k < right_entries.size(); k++) {
		if (!right_used[k]) {
			children.push_back(right_children[right_entries[k].second]);
		}
	}
	result = LogicalType::STRUCT(std::move(children));
	return true;
}

bool CombineEqualIds(const LogicalType &left, const LogicalType &right, LogicalType &result, PromotionMode mode) {
	switch (left.id()) {
	case LogicalTypeId::DECIMAL:
		result = CombineDecimals(left, right);
		return true;
	case LogicalTypeId::VARCHAR:
		result = StringType::GetCollation(right).empty() ? left : right;
		return true;
	case LogicalTypeId::STRING_LITERAL:
		result = LogicalType::VARCHAR;
		return true;
	case LogicalTypeId::INTEGER_LITERAL:
		return CombineTypes(IntegerLiteral::GetType(left), IntegerLiteral::GetType(right), result, mode);
	case LogicalTypeId::STRUCT:
		if (!StructType::IsUnnamed(left) && !StructType::IsUnnamed(right)) {
			return CombineStructsByName(left, right, result, mode);
		}
		return CombineStructsByPosition(left, right, result, mode);
	case LogicalTypeId::LIST: {
		LogicalType child_type;
		if (!CombineTypes(ListType::GetChildType(left), ListType::GetChildType(right), child_type, mode)) {
			return false;
		}
		result = LogicalType::LIST(child_type);
		return true;
	}
	case LogicalTypeId::MAP: {
		LogicalType key_value;
		if (!CombineTypes(ListType::GetChildType(left), ListType::GetChildType(right), key_value, mode)) {
			return false;
		}
		result = LogicalType::MAP(key_value);
		return true;
	}
	case LogicalTypeId::ENUM:
		result = left == right ? left : LogicalType(LogicalType::VARCHAR);
		return true;
	case LogicalTypeId::UNION:
		result = UnionType::GetMemberCount(right) > UnionType::GetMemberCount(left) ? right : left;
		return true;
	case LogicalTypeId::ARRAY: {
		LogicalType child_type;
		if (!CombineTypes(ArrayType::GetChildType(left), ArrayType::GetChildType(right), child_type, mode)) {
			return false;
		}
		auto size = std::max(ArrayType::GetSize(left), ArrayType::GetSize(right));
		result = LogicalType::ARRAY(child_type, size == 0 ? optional_idx() : optional_idx(size));
		return true;
	}
	default:
		result = left;
		return true;
	}
}

bool CombineDifferentIds(const LogicalType &left, const LogicalType &right, LogicalType &result,
                         PromotionMode mode) {
	if (right.id() == LogicalTypeId::VARIANT) {
		result = right;
		return true;
	}
	if (left.id() == LogicalTypeId::VARIANT) {
		result = left;
		return true;
	}
	if (left.id() == LogicalTypeId::SQLNULL) {
		result = LogicalType::NormalizeType(right);
		return true;
	}
	if (right.id() == LogicalTypeId::SQLNULL) {
		result = LogicalType::NormalizeType(left);
		return true;
	}
	if (left.id() == LogicalTypeId::UNKNOWN) {
		result = LogicalType::NormalizeType(right);
		return true;
	}
	if (right.id() == LogicalTypeId::UNKNOWN) {
		result = LogicalType::NormalizeType(left);
		return true;
	}
	if (left.id() == LogicalTypeId::ENUM) {
		return CombineTypes(LogicalType::VARCHAR, right, result, mode);
	}
	if (right.id() == LogicalTypeId::ENUM) {
		return CombineTypes(left, LogicalType::VARCHAR, result, mode);
	}
	if (left.id() == LogicalTypeId::STRING_LITERAL) {
		result = LogicalType::NormalizeType(right);
		return true;
	}
	if (right.id() == LogicalTypeId::STRING_LITERAL) {
		result = LogicalType::NormalizeType(left);
		return true;
	}

	auto left_to_right = CastRules::ImplicitCast(left, right);
	auto right_to_left = CastRules::ImplicitCast(right, left);
	if (left_to_right >= 0 && (right_to_left < 0 || left_to_right < right_to_left)) {
		result = right.id() == LogicalTypeId::DECIMAL ? DecimalSizeCheck(right, left) : right;
		return true;
	}
	if (right_to_left >= 0) {
		// equal costs go to the left type
		result = left.id() == LogicalTypeId::DECIMAL ? DecimalSizeCheck(left, right) : left;
		return true;
	}
	if (left.id() == LogicalTypeId::INTEGER_LITERAL) {
		return CombineTypes(IntegerLiteral::GetType(left), right, result, mode);
	}
	if (right.id() == LogicalTypeId::INTEGER_LITERAL) {
		return CombineTypes(left, IntegerLiteral::GetType(right), result, mode);
	}
	if (left.IsNumeric() && right.IsNumeric()) {
		result = CombineNumericTypes(left, right);
		return true;
	}
	if (left.id() == LogicalTypeId::BOOLEAN && right.IsIntegral()) {
		result = right;
		return true;
	}
	if (right.id() == LogicalTypeId::BOOLEAN && left.IsIntegral()) {
		result = left;
		return true;
	}
	return NoCommonType(left, right, result, mode);
}

bool CombineTypes(const LogicalType &left, const LogicalType &right, LogicalType &result, PromotionMode mode) {
	// an alias (a named user type included) wins over everything
	if (left.HasAlias()) {
		result = left;
		return true;
	}
	if (right.HasAlias()) {
		result = right;
		return true;
	}
	if (left.id() == right.id()) {
		return CombineEqualIds(left, right, result, mode);
	}
	return CombineDifferentIds(left, right, result, mode);
}

} // namespace

LogicalType LogicalType::ForceMaxLogicalType(const LogicalType &left, const LogicalType &right) {
	LogicalType result;
	CombineTypes(left, right, result, PromotionMode::FORCE);
	return result;
}

bool LogicalType::TryGetMaxLogicalType(ClientContext &context, const LogicalType &left, const LogicalType &right,
                                       LogicalType &result) {
	auto old_implicit_casting = DBConfig::GetSettingInternal(context, "old_implicit_casting", "false");
	// the default arrives as text, a set value as a BOOLEAN
	if (!old_implicit_casting.IsNull() &&
	    old_implicit_casting.DefaultCastAs(LogicalType::BOOLEAN).GetValue<bool>()) {
		result = ForceMaxLogicalType(left, right);
		return true;
	}
	LogicalType combined;
	if (!CombineTypes(left, right, combined, PromotionMode::TRY)) {
		return false;
	}
	result = std::move(combined);
	return true;
}

LogicalType LogicalType::MaxLogicalType(ClientContext &context, const LogicalType &left, const LogicalType &right) {
	LogicalType result;
	if (!TryGetMaxLogicalType(context, left, right, result)) {
		throw NotImplementedException("Cannot combine types %s and %s - an explicit cast is required", left.ToString(),
		                              right.ToString());
	}
	return result;
}

} // namespace vellum
