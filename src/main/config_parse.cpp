// The text grammars of configuration values: byte counts, the Slurm memory variables, option
// parameter types and the default orders.

#include "vellum/common/enum_util.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/operator/cast_failure_messages.hpp"
#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"

#include <limits>

namespace vellum {

namespace {

bool IsMemoryLimitSpace(char c) {
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsMemoryLimitNumberCharacter(char c) {
	return StringUtil::CharacterIsDigit(c) || c == '-' || c == '.' || c == 'e' || c == 'E';
}

//! The multiplier of a lower-case memory unit; 0 for an unknown unit.
double MemoryUnitMultiplier(const std::string &unit) {
	if (unit == "byte" || unit == "bytes" || unit == "b") {
		return 1;
	}
	if (unit == "kilobyte" || unit == "kilobytes" || unit == "kb" || unit == "k") {
		return 1000.0;
	}
	if (unit == "megabyte" || unit == "megabytes" || unit == "mb" || unit == "m") {
		return 1000.0 * 1000.0;
	}
	if (unit == "gigabyte" || unit == "gigabytes" || unit == "gb" || unit == "g") {
		return 1000.0 * 1000.0 * 1000.0;
	}
	if (unit == "terabyte" || unit == "terabytes" || unit == "tb" || unit == "t") {
		return 1000.0 * 1000.0 * 1000.0 * 1000.0;
	}
	if (unit == "kib") {
		return 1024.0;
	}
	if (unit == "mib") {
		return 1024.0 * 1024.0;
	}
	if (unit == "gib") {
		return 1024.0 * 1024.0 * 1024.0;
	}
	if (unit == "tib") {
		return 1024.0 * 1024.0 * 1024.0 * 1024.0;
	}
	return 0;
}

//! The id of a built-in type name (any case); USER for a name that is no built-in type.
LogicalTypeId TransformStringToLogicalTypeId(const std::string &name) {
	LogicalTypeId id;
	try {
		id = EnumUtil::FromString<LogicalTypeId>(name.c_str());
	} catch (NotImplementedException &) {
		return LogicalTypeId::USER;
	}
	switch (id) {
	case LogicalTypeId::INVALID:
	case LogicalTypeId::SQLNULL:
	case LogicalTypeId::UNKNOWN:
	case LogicalTypeId::USER:
	case LogicalTypeId::TEMPLATE:
	case LogicalTypeId::STRING_LITERAL:
	case LogicalTypeId::INTEGER_LITERAL:
	case LogicalTypeId::POINTER:
	case LogicalTypeId::VALIDITY:
	case LogicalTypeId::TABLE:
	case LogicalTypeId::LAMBDA:
	case LogicalTypeId::AGGREGATE_STATE:
		// Internal types have no name users could write.
		return LogicalTypeId::USER;
	default:
		return id;
	}
}

//! The members of a STRUCT or UNION text: "name type" pairs separated by commas.
child_list_t<LogicalType> ParseMemberList(const std::string &type, const std::string &inner, const char *error) {
	child_list_t<LogicalType> members;
	for (auto &member : StringUtil::SplitWithParentheses(inner, ',')) {
		StringUtil::Trim(member);
		auto parts = StringUtil::SplitWithParentheses(member, ' ');
		if (parts.size() != 2) {
			throw InternalException(error, type);
		}
		StringUtil::Trim(parts[0]);
		StringUtil::Trim(parts[1]);
		members.emplace_back(parts[0], DBConfig::ParseLogicalType(parts[1]));
	}
	return members;
}

} // namespace

idx_t DBConfig::ParseMemoryLimit(const std::string &arg) {
	if (!arg.empty() && arg[0] == '-') {
		return DConstants::INVALID_INDEX;
	}
	if (arg == "null" || arg == "none") {
		return DConstants::INVALID_INDEX;
	}
	idx_t idx = 0;
	while (idx < arg.size() && IsMemoryLimitSpace(arg[idx])) {
		idx++;
	}
	idx_t number_start = idx;
	while (idx < arg.size() && IsMemoryLimitNumberCharacter(arg[idx])) {
		idx++;
	}
	if (idx == number_start) {
		throw ParserException("Memory limit must have a number (e.g. SET memory_limit=1GB");
	}
	auto number_text = arg.substr(number_start, idx - number_start);
	double limit;
	if (!TryCast::Operation<string_t, double>(string_t(number_text), limit, false)) {
		throw InvalidInputException(CastExceptionText<string_t, double>(string_t(number_text)));
	}
	while (idx < arg.size() && IsMemoryLimitSpace(arg[idx])) {
		idx++;
	}
	idx_t unit_start = idx;
	while (idx < arg.size() && !IsMemoryLimitSpace(arg[idx])) {
		idx++;
	}
	if (limit < 0) {
		return DConstants::INVALID_INDEX;
	}
	auto unit = StringUtil::Lower(arg.substr(unit_start, idx - unit_start));
	auto multiplier = MemoryUnitMultiplier(unit);
	if (multiplier == 0) {
		throw ParserException("Unknown unit for memory: '%s' (expected: KB, MB, GB, TB for 1000^i units or KiB, MiB, "
		                      "GiB, TiB for 1024^i units)",
		                      unit);
	}
	return static_cast<idx_t>(multiplier * limit);
}

optional_idx DBConfig::ParseMemoryLimitSlurm(const std::string &arg) {
	if (arg.empty()) {
		return optional_idx();
	}
	std::string number_text = arg;
	double multiplier = 1000.0 * 1000.0;
	switch (arg.back()) {
	case 'K':
	case 'k':
		multiplier = 1000.0;
		number_text.pop_back();
		break;
	case 'M':
	case 'm':
		multiplier = 1000.0 * 1000.0;
		number_text.pop_back();
		break;
	case 'G':
	case 'g':
		multiplier = 1000.0 * 1000.0 * 1000.0;
		number_text.pop_back();
		break;
	case 'T':
	case 't':
		multiplier = 1000.0 * 1000.0 * 1000.0 * 1000.0;
		number_text.pop_back();
		break;
	default:
		// Without a unit Slurm counts in megabytes.
		break;
	}
	double limit;
	if (!TryCast::Operation<string_t, double>(string_t(number_text), limit, false)) {
		return optional_idx();
	}
	constexpr idx_t MAX_SIGNED = static_cast<idx_t>(std::numeric_limits<int64_t>::max());
	if (limit < 0) {
		return optional_idx(MAX_SIGNED);
	}
	auto result = static_cast<idx_t>(limit * multiplier);
	if (result == DConstants::INVALID_INDEX) {
		return optional_idx(MAX_SIGNED);
	}
	return optional_idx(result);
}

LogicalType DBConfig::ParseLogicalType(const std::string &type) {
	if (StringUtil::EndsWith(type, "[]")) {
		return LogicalType::LIST(ParseLogicalType(type.substr(0, type.size() - 2)));
	}
	if (StringUtil::EndsWith(type, "]")) {
		auto bracket_open = type.find_last_of('[');
		if (bracket_open == std::string::npos || bracket_open == 0) {
			throw InternalException("Ill formatted type: '%s'", type);
		}
		auto size_text = type.substr(bracket_open + 1, type.size() - bracket_open - 2);
		for (auto c : size_text) {
			if (!StringUtil::CharacterIsDigit(c)) {
				throw InternalException("Ill formatted array type: '%s'", type);
			}
		}
		// Sizes beyond the limit fail here before they could overflow a conversion.
		if (size_text.empty() || size_text.size() > 6) {
			throw InternalException("Invalid array size: '%s'", type);
		}
		auto array_size = std::stoull(size_text);
		if (array_size == 0 || array_size > 100000) {
			throw InternalException("Invalid array size: '%s'", type);
		}
		return LogicalType::ARRAY(ParseLogicalType(type.substr(0, bracket_open)), optional_idx(array_size));
	}
	if (StringUtil::StartsWith(type, "MAP(") && StringUtil::EndsWith(type, ")")) {
		auto inner = type.substr(4, type.size() - 5);
		auto parts = StringUtil::SplitWithParentheses(inner, ',');
		if (parts.size() != 2) {
			throw InternalException("Ill formatted map type: '%s'", type);
		}
		StringUtil::Trim(parts[0]);
		StringUtil::Trim(parts[1]);
		return LogicalType::MAP(ParseLogicalType(parts[0]), ParseLogicalType(parts[1]));
	}
	if (StringUtil::StartsWith(type, "UNION(") && StringUtil::EndsWith(type, ")")) {
		auto members = ParseMemberList(type, type.substr(6, type.size() - 7), "Ill formatted union type: %s");
		if (members.empty() || members.size() > 256) {
			throw InternalException("Invalid number of union members: '%s'", type);
		}
		return LogicalType::UNION(std::move(members));
	}
	if (StringUtil::StartsWith(type, "STRUCT(") && StringUtil::EndsWith(type, ")")) {
		auto members = ParseMemberList(type, type.substr(7, type.size() - 8), "Ill formatted struct type: %s");
		return LogicalType::STRUCT(std::move(members));
	}
	if (StringUtil::CIEquals(type, "ANY")) {
		return LogicalType::ANY;
	}
	auto type_id = TransformStringToLogicalTypeId(type);
	if (type_id == LogicalTypeId::USER) {
		throw InternalException("Error while generating extension function overloads - unrecognized logical type %s",
		                        type);
	}
	return LogicalType(type_id);
}

OrderType DBConfig::ResolveOrder(ClientContext &context, OrderType order_type) {
	if (order_type != OrderType::ORDER_DEFAULT) {
		return order_type;
	}
	auto setting = GetSettingInternal(context, "default_order", "ASCENDING").ToString();
	return EnumUtil::FromString<OrderType>(setting.c_str());
}

OrderByNullType DBConfig::ResolveNullOrder(ClientContext &context, OrderType order_type, OrderByNullType null_type) {
	if (null_type != OrderByNullType::ORDER_DEFAULT) {
		return null_type;
	}
	auto setting = StringUtil::Upper(GetSettingInternal(context, "default_null_order", "NULLS_LAST").ToString());
	if (setting == "NULLS_FIRST" || setting == "NULLS FIRST") {
		return OrderByNullType::NULLS_FIRST;
	}
	if (setting == "NULLS_LAST" || setting == "NULLS LAST") {
		return OrderByNullType::NULLS_LAST;
	}
	if (setting == "NULLS_FIRST_ON_ASC_LAST_ON_DESC") {
		return order_type == OrderType::ASCENDING ? OrderByNullType::NULLS_FIRST : OrderByNullType::NULLS_LAST;
	}
	if (setting == "NULLS_LAST_ON_ASC_FIRST_ON_DESC") {
		return order_type == OrderType::ASCENDING ? OrderByNullType::NULLS_LAST : OrderByNullType::NULLS_FIRST;
	}
	throw InternalException("Unknown null order setting");
}

} // namespace vellum
