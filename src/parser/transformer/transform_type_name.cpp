#include "vellum/catalog/default/default_types.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/grammar/expression_nodes.hpp"
#include "vellum/parser/transformer.hpp"

#include <unordered_set>

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

constexpr idx_t MAX_USER_TYPE_MODIFIERS = 9;
constexpr idx_t MAX_UNION_MEMBERS = 256;
constexpr int64_t MAX_ARRAY_SIZE = 100000;
constexpr int64_t MAX_DECIMAL_WIDTH = 38;

PNNode &Required(void *pointer) {
	if (!pointer) {
		throw InternalException("Attempting to dereference an optional pointer that is not set");
	}
	return *static_cast<PNNode *>(pointer);
}

//! The members of a STRUCT or UNION: (name, type) pairs, names unique without case.
child_list_t<LogicalType> TransformMembers(Transformer &transformer, PNList *modifiers, const char *shape_error,
                                           const char *duplicate_error) {
	child_list_t<LogicalType> members;
	case_insensitive_set_t names;
	for (auto cell = list_head(modifiers); cell; cell = cell->next) {
		auto &entry = Required(cell->data);
		if (entry.type != T_List || reinterpret_cast<PNList &>(entry).length != 2) {
			throw ParserException(shape_error);
		}
		auto &pair = reinterpret_cast<PNList &>(entry);
		std::string name = ValueText(linitial(&pair));
		if (names.find(name) != names.end()) {
			throw ParserException(duplicate_error, name);
		}
		names.insert(name);
		members.emplace_back(name, transformer.TransformTypeName(Required(llast(&pair))));
	}
	return members;
}

} // namespace

LogicalType Transformer::TransformTypeName(PNNode &node) {
	if (node.type != T_TypeName) {
		throw ParserException("Expected a type");
	}
	auto guard = StackCheck();
	auto &type_name = reinterpret_cast<PNTypeName &>(node);
	auto result = TransformTypeNameInternal(type_name);
	idx_t index = 0;
	for (auto cell = list_head(type_name.array_bounds); cell; cell = cell->next, index++) {
		StackCheck(index);
		auto &bound = Required(cell->data);
		if (bound.type != T_Integer) {
			throw ParserException("Expected integer value as array bound");
		}
		auto size = reinterpret_cast<PNValue &>(bound).value.integer;
		if (size < 0) {
			result = LogicalType::LIST(result);
		} else if (size == 0) {
			throw ParserException("Arrays must have a size of at least 1");
		} else if (size > MAX_ARRAY_SIZE) {
			throw ParserException("Arrays must have a size of at most %d", static_cast<int>(MAX_ARRAY_SIZE));
		} else {
			result = LogicalType::ARRAY(result, optional_idx(static_cast<idx_t>(size)));
		}
	}
	return result;
}

vector<Value> Transformer::TransformTypeModifiers(PNTypeName &type_name) {
	vector<Value> result;
	for (auto cell = list_head(type_name.modifiers); cell; cell = cell->next) {
		auto &modifier = Required(cell->data);
		if (modifier.type != TAConst) {
			throw ParserException("Expected a constant as type modifier");
		}
		auto constant = TransformValue(reinterpret_cast<PNAConst &>(modifier).value);
		result.push_back(constant->Cast<ConstantExpression>().value);
	}
	if (result.size() > MAX_USER_TYPE_MODIFIERS) {
		throw ParserException("'%s': a maximum of 9 type modifiers is allowed",
		                      std::string(ValueText(llast(type_name.names))));
	}
	return result;
}

LogicalType Transformer::TransformTypeNameInternal(PNTypeName &type_name) {
	auto part_count = list_length(type_name.names);
	if (part_count > 1) {
		auto modifiers = TransformTypeModifiers(type_name);
		if (part_count == 2) {
			return LogicalType::USER(std::string(), ValueText(linitial(type_name.names)),
			                         ValueText(llast(type_name.names)), std::move(modifiers));
		}
		if (part_count == 3) {
			return LogicalType::USER(ValueText(linitial(type_name.names)), ValueText(list_nth(type_name.names, 1)),
			                         ValueText(llast(type_name.names)), std::move(modifiers));
		}
		throw ParserException(
		    "Too many qualifications for type name - expected [catalog.schema.name] or [schema.name]");
	}
	std::string name = ValueText(llast(type_name.names));
	auto id = DefaultTypeGenerator::GetDefaultType(name);
	if (id == LogicalTypeId::INVALID) {
		id = LogicalTypeId::USER;
	}
	switch (id) {
	case LogicalTypeId::LIST:
		throw ParserException("LIST is not valid as a stand-alone type");
	case LogicalTypeId::USER:
		return LogicalType::USER(name, TransformTypeModifiers(type_name));
	case LogicalTypeId::STRUCT:
		if (!type_name.modifiers) {
			throw ParserException("Struct needs a name and entries");
		}
		return LogicalType::STRUCT(TransformMembers(*this, type_name.modifiers,
		                                            "Struct entry needs an entry name and a type name",
		                                            "Duplicate struct entry name \"%s\""));
	case LogicalTypeId::MAP: {
		if (list_length(type_name.modifiers) != 2) {
			throw ParserException("Map type needs exactly two entries, key and value type");
		}
		auto key = TransformTypeName(Required(linitial(type_name.modifiers)));
		auto value = TransformTypeName(Required(llast(type_name.modifiers)));
		return LogicalType::MAP(key, value);
	}
	case LogicalTypeId::UNION: {
		if (!type_name.modifiers) {
			throw ParserException("Union type needs at least one member");
		}
		if (static_cast<idx_t>(type_name.modifiers->length) > MAX_UNION_MEMBERS) {
			throw ParserException("Union types can have at most %d members", static_cast<int>(MAX_UNION_MEMBERS));
		}
		return LogicalType::UNION(TransformMembers(*this, type_name.modifiers,
		                                           "Union type member needs a tag name and a type name",
		                                           "Duplicate union type tag name \"%s\""));
	}
	case LogicalTypeId::ENUM: {
		if (!type_name.modifiers) {
			throw ParserException("Enum needs a set of entries");
		}
		auto count = static_cast<idx_t>(type_name.modifiers->length);
		Vector labels(LogicalType::VARCHAR, count);
		auto data = FlatVector::GetData<string_t>(labels);
		idx_t index = 0;
		for (auto cell = type_name.modifiers->head; cell; cell = cell->next, index++) {
			auto &modifier = Required(cell->data);
			if (modifier.type != TAConst || reinterpret_cast<PNAConst &>(modifier).value.type != T_String) {
				throw ParserException("Enum type requires a set of strings as type modifiers");
			}
			data[index] = StringVector::AddString(labels, reinterpret_cast<PNAConst &>(modifier).value.value.text);
		}
		return LogicalType::ENUM(labels, count);
	}
	case LogicalTypeId::VARIANT:
		return LogicalType::VARIANT();
	default:
		break;
	}
	// built-in types take at most two integer modifiers
	vector<int64_t> modifiers;
	bool first_written = false;
	for (auto cell = list_head(type_name.modifiers); cell; cell = cell->next) {
		auto &modifier = Required(cell->data);
		if (modifier.type != TAConst || reinterpret_cast<PNAConst &>(modifier).value.type != T_Integer) {
			throw ParserException("Expected an integer constant as type modifier");
		}
		auto &constant = reinterpret_cast<PNAConst &>(modifier);
		if (constant.value.value.integer < 0) {
			throw ParserException("Negative modifier not supported");
		}
		if (modifiers.size() >= 2) {
			throw ParserException("A maximum of two modifiers is supported");
		}
		if (modifiers.empty()) {
			first_written = constant.location != -1;
		}
		modifiers.push_back(constant.value.value.integer);
	}
	if (modifiers.empty()) {
		return id == LogicalTypeId::DECIMAL ? LogicalType::DECIMAL(18, 3) : LogicalType(id);
	}
	switch (id) {
	case LogicalTypeId::DECIMAL: {
		auto width = modifiers[0];
		auto scale = modifiers.size() > 1 ? modifiers[1] : 0;
		if (width < 1 || width > MAX_DECIMAL_WIDTH) {
			throw ParserException("Width must be between 1 and %d!", static_cast<int>(MAX_DECIMAL_WIDTH));
		}
		if (scale > width) {
			throw ParserException("Scale cannot be bigger than width");
		}
		return LogicalType::DECIMAL(static_cast<uint8_t>(width), static_cast<uint8_t>(scale));
	}
	case LogicalTypeId::VARCHAR:
		// a length is accepted and has no effect
		if (modifiers.size() > 1) {
			throw ParserException("VARCHAR only supports a single modifier");
		}
		return LogicalType::VARCHAR;
	case LogicalTypeId::INTERVAL:
		if (modifiers.size() > 1) {
			throw ParserException("INTERVAL only supports a single modifier");
		}
		return LogicalType::INTERVAL;
	case LogicalTypeId::TIMESTAMP: {
		if (modifiers.size() > 1) {
			throw ParserException("TIMESTAMP only supports a single modifier");
		}
		auto precision = modifiers[0];
		if (precision > 9) {
			throw ParserException("TIMESTAMP only supports until nano-second precision (9)");
		}
		if (precision == 0) {
			return LogicalType::TIMESTAMP_S;
		}
		if (precision <= 3) {
			return LogicalType::TIMESTAMP_MS;
		}
		if (precision <= 6) {
			return LogicalType::TIMESTAMP;
		}
		return LogicalType::TIMESTAMP_NS;
	}
	case LogicalTypeId::BIT:
		// the grammar gives a bare BIT the length 1 without a location
		if (!first_written && modifiers[0] != 0) {
			return LogicalType(LogicalTypeId::BIT);
		}
		break;
	default:
		break;
	}
	throw ParserException("Type %s does not support any modifiers!", LogicalType(id).ToString());
}

} // namespace vellum
