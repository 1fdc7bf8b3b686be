#include "vellum/parser/tableref.hpp"

#include "vellum/common/printer.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

bool TableRef::Equals(const TableRef &other) const {
	return type == other.type && alias == other.alias && SampleOptions::Equals(sample.get(), other.sample.get());
}

bool TableRef::Equals(const unique_ptr<TableRef> &left, const unique_ptr<TableRef> &right) {
	if (left.get() == right.get()) {
		return true;
	}
	if (!left || !right) {
		return false;
	}
	return left->Equals(*right);
}

void TableRef::CopyProperties(TableRef &target) const {
	target.alias = alias;
	target.query_location = query_location;
	target.sample = sample ? sample->Copy() : nullptr;
	target.external_dependency = external_dependency;
}

void TableRef::Print() const {
	Printer::Print(ToString());
}

std::string TableRef::AliasToString(const vector<std::string> &names) const {
	std::string result;
	if (!alias.empty()) {
		result += " AS " + KeywordHelper::WriteOptionallyQuoted(alias, '"', true);
	}
	if (!names.empty()) {
		result += "(";
		for (idx_t i = 0; i < names.size(); i++) {
			if (i > 0) {
				result += ", ";
			}
			result += KeywordHelper::WriteOptionallyQuoted(names[i], '"', true);
		}
		result += ")";
	}
	return result;
}

std::string TableRef::SampleToString() const {
	if (!sample) {
		return std::string();
	}
	std::string result = " TABLESAMPLE ";
	result += SampleMethodToString(sample->method);
	result += "(" + sample->sample_size.ToString() + " " + (sample->is_percentage ? "PERCENT" : "ROWS") + ")";
	if (sample->seed.IsValid()) {
		result += "REPEATABLE (" + std::to_string(sample->seed.GetIndex()) + ")";
	}
	return result;
}

std::string TableRef::BaseToString(std::string text) const {
	return BaseToString(std::move(text), vector<std::string>());
}

std::string TableRef::BaseToString(std::string text, const vector<std::string> &names) const {
	return text + AliasToString(names) + SampleToString();
}

void TableRef::ThrowCastMismatch() {
	throw InternalException("Failed to cast constraint to type - constraint type mismatch");
}

} // namespace vellum
