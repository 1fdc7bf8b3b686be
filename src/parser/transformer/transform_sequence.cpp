#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/parser/grammar/definition_nodes.hpp"
#include "vellum/parser/parsed_data/alter_info.hpp"
#include "vellum/parser/parsed_data/create_sequence_info.hpp"
#include "vellum/parser/qualified_name.hpp"
#include "vellum/parser/statement/alter_statement.hpp"
#include "vellum/parser/statement/create_statement.hpp"
#include "vellum/parser/transformer.hpp"

#include <cstring>
#include <limits>
#include <set>

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

//! Marks an option as given; a second one is the user's mistake.
void MarkOption(std::set<SequenceInfo> &seen, SequenceInfo option, const char *message) {
	if (!seen.insert(option).second) {
		throw ParserException(message);
	}
}

//! The integer value of an option; false for NO MINVALUE and NO MAXVALUE, which
//! keep the default.
bool OptionValue(PNDefElem &option, int64_t &value) {
	if (!option.arg) {
		if (option.option_action == DEFELEM_UNSPEC) {
			return false;
		}
		value = 0;
		return true;
	}
	auto argument = reinterpret_cast<PNValue *>(option.arg);
	switch (NodeTag(argument)) {
	case T_Integer:
		value = argument->value.integer;
		return true;
	case T_Float:
		// a literal too large for the integer node arrives as its text
		if (TryCast::Operation<string_t, int64_t>(string_t(argument->value.text), value, true)) {
			return true;
		}
		break;
	default:
		break;
	}
	throw ParserException("Expected an integer argument for option %s", std::string(option.option_name));
}

} // namespace

unique_ptr<CreateStatement> Transformer::TransformCreateSequence(PNCreateSeqStmt &node) {
	auto result = make_uniq<CreateStatement>();
	auto info = make_uniq<CreateSequenceInfo>();
	auto name = TransformQualifiedName(*node.sequence);
	info->catalog = name.catalog;
	info->schema = name.schema;
	info->name = name.name;
	if (node.options) {
		int64_t default_start = info->start_value;
		bool start_given = false;
		std::set<SequenceInfo> seen;
		for (auto cell = node.options->head; cell; cell = cell->next) {
			auto &option = *static_cast<PNDefElem *>(cell->data);
			std::string option_name = option.option_name;
			// an option CREATE SEQUENCE does not know is named as such, whatever its argument
			if (option_name != "increment" && option_name != "minvalue" && option_name != "maxvalue" &&
			    option_name != "start" && option_name != "cycle") {
				throw ParserException("Unrecognized option \"%s\" for CREATE SEQUENCE", option_name);
			}
			int64_t value = 0;
			bool has_value = OptionValue(option, value);
			if (option_name == "increment") {
				MarkOption(seen, SequenceInfo::SEQ_INC, "Increment value should be passed as most once");
				if (!has_value) {
					continue;
				}
				if (value == 0) {
					throw ParserException("Increment must not be zero");
				}
				info->increment = value;
				// the direction decides which end of the range the sequence starts from
				if (value < 0) {
					info->max_value = -1;
					info->min_value = std::numeric_limits<int64_t>::min();
					default_start = -1;
				} else {
					info->min_value = 1;
					info->max_value = std::numeric_limits<int64_t>::max();
					default_start = 1;
				}
			} else if (option_name == "minvalue") {
				MarkOption(seen, SequenceInfo::SEQ_MIN, "Minvalue should be passed as most once");
				if (!has_value) {
					continue;
				}
				info->min_value = value;
				if (info->increment > 0) {
					default_start = value;
				}
			} else if (option_name == "maxvalue") {
				MarkOption(seen, SequenceInfo::SEQ_MAX, "Maxvalue should be passed as most once");
				if (!has_value) {
					continue;
				}
				info->max_value = value;
				if (info->increment < 0) {
					default_start = value;
				}
			} else if (option_name == "start") {
				MarkOption(seen, SequenceInfo::SEQ_START, "Start value should be passed as most once");
				if (!has_value) {
					continue;
				}
				info->start_value = value;
				start_given = true;
			} else if (option_name == "cycle") {
				MarkOption(seen, SequenceInfo::SEQ_CYCLE, "Cycle value should be passed as most once");
				if (!has_value) {
					continue;
				}
				info->cycle = value > 0;
			} else {
				throw ParserException("Unrecognized option \"%s\" for CREATE SEQUENCE", option_name);
			}
		}
		if (!start_given) {
			info->start_value = default_start;
		}
	}
	info->temporary = node.sequence->persistence == PERSISTENCE_TEMPORARY;
	info->on_conflict = TransformOnConflict(node.on_conflict);
	if (info->min_value >= info->max_value) {
		throw ParserException("MINVALUE (%lld) must be less than MAXVALUE (%lld)", info->min_value, info->max_value);
	}
	if (info->start_value < info->min_value) {
		throw ParserException("START value (%lld) cannot be less than MINVALUE (%lld)", info->start_value,
		                      info->min_value);
	}
	if (info->start_value > info->max_value) {
		throw ParserException("START value (%lld) cannot be greater than MAXVALUE (%lld)", info->start_value,
		                      info->max_value);
	}
	result->info = std::move(info);
	return result;
}

unique_ptr<AlterStatement> Transformer::TransformAlterSequence(PNAlterSeqStmt &node) {
	auto result = make_uniq<AlterStatement>();
	auto name = TransformQualifiedName(*node.sequence);
	if (!node.options) {
		throw InternalException("Expected an argument for ALTER SEQUENCE.");
	}
	std::set<SequenceInfo> seen;
	for (auto cell = node.options->head; cell; cell = cell->next) {
		auto &option = *static_cast<PNDefElem *>(cell->data);
		std::string option_name = option.option_name;
		if (option_name != "owned_by") {
			throw NotImplementedException("ALTER SEQUENCE option not supported yet!");
		}
		MarkOption(seen, SequenceInfo::SEQ_OWN, "Owned by value should be passed as most once");
		if (!option.arg) {
			throw InternalException("Expected an argument for option %s", option_name);
		}
		if (NodeTag(option.arg) != T_List) {
			throw InternalException("Expected a string argument for option %s", option_name);
		}
		auto parts = reinterpret_cast<PNList *>(option.arg);
		std::string owner_schema;
		std::string owner_name;
		if (parts->length == 2) {
			owner_schema = ValueText(linitial(parts));
			owner_name = ValueText(llast(parts));
		} else if (parts->length == 1) {
			owner_schema = "main";
			owner_name = ValueText(linitial(parts));
		} else {
			throw InternalException("Wrong argument for %s. Expected either <schema>.<name> or <name>", option_name);
		}
		result->info = make_uniq<ChangeOwnershipInfo>(CatalogType::SEQUENCE_ENTRY, name.catalog, name.schema,
		                                              name.name, owner_schema, owner_name,
		                                              TransformOnEntryNotFound(node.missing_ok));
	}
	return result;
}

} // namespace vellum
