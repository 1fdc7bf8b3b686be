// USING column sets: the columns that USING and NATURAL joins merge, referred to by column name
// from the contexts that see the merged column.

#include "vellum/common/exception.hpp"
#include "vellum/planner/bind_context.hpp"

#include <algorithm>

namespace vellum {

void BindContext::RemoveUsingBinding(const std::string &column_name, UsingColumnSet &set) {
	auto entry = using_columns.find(column_name);
	if (entry == using_columns.end()) {
		throw InternalException("Attempting to remove using binding that is not there");
	}
	auto &sets = entry->second;
	auto position = sets.find(set);
	if (position != sets.end()) {
		sets.erase(position);
	}
	if (sets.empty()) {
		using_columns.erase(entry);
	}
}

void BindContext::TransferUsingBinding(BindContext &current_context, optional_ptr<UsingColumnSet> current_set,
                                       UsingColumnSet &new_set, const std::string &column_name) {
	AddUsingBinding(column_name, new_set);
	if (current_set) {
		current_context.RemoveUsingBinding(column_name, *current_set);
	}
}

optional_ptr<UsingColumnSet> BindContext::GetUsingBinding(const std::string &column_name) {
	auto entry = using_columns.find(column_name);
	if (entry == using_columns.end()) {
		return nullptr;
	}
	auto &sets = entry->second;
	if (sets.empty()) {
		throw InternalException("Using binding found but no entries");
	}
	if (sets.size() > 1) {
		std::string message = "Ambiguous column reference: column \"" + column_name + "\" can refer to either:\n";
		for (auto &set_ref : sets) {
			auto &set = set_ref.get();
			message += "[";
			for (idx_t i = 0; i < set.member_aliases.size(); i++) {
				if (i > 0) {
					message += ", ";
				}
				auto &member = set.member_aliases[i];
				message += member.GetAlias() + "." + GetActualColumnName(member, column_name);
			}
			message += "]";
		}
		throw BinderException(message);
	}
	return &sets.begin()->get();
}

optional_ptr<UsingColumnSet> BindContext::GetUsingBinding(const std::string &column_name,
                                                          const BindingAlias &binding_alias) {
	if (!binding_alias.IsSet()) {
		throw InternalException("GetUsingBinding: expected non-empty binding_name");
	}
	auto entry = using_columns.find(column_name);
	if (entry == using_columns.end()) {
		return nullptr;
	}
	for (auto &set_ref : entry->second) {
		auto &set = set_ref.get();
		auto &members = set.member_aliases;
		if (std::find(members.begin(), members.end(), binding_alias) != members.end()) {
			return &set;
		}
	}
	return nullptr;
}

} // namespace vellum
