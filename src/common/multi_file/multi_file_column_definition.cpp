#include "vellum/common/multi_file/multi_file_column_definition.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

MultiFileColumnDefinition::MultiFileColumnDefinition(const std::string &name, const LogicalType &type)
    : name(name), type(type) {}

MultiFileColumnDefinition::MultiFileColumnDefinition(const MultiFileColumnDefinition &other)
    : name(other.name), type(other.type), children(other.children),
      default_expression(other.default_expression ? other.default_expression->Copy() : nullptr),
      identifier(other.identifier) {}

MultiFileColumnDefinition &MultiFileColumnDefinition::operator=(const MultiFileColumnDefinition &other) {
	if (this != &other) {
		name = other.name;
		type = other.type;
		children = other.children;
		default_expression = other.default_expression ? other.default_expression->Copy() : nullptr;
		identifier = other.identifier;
	}
	return *this;
}

MultiFileColumnDefinition::~MultiFileColumnDefinition() = default;

MultiFileColumnDefinition MultiFileColumnDefinition::CreateFromNameAndType(const std::string &name,
                                                                           const LogicalType &type) {
	MultiFileColumnDefinition result(name, type);
	if (type.id() == LogicalTypeId::STRUCT) {
		for (auto &child : StructType::GetChildTypes(type)) {
			result.children.push_back(CreateFromNameAndType(child.first, child.second));
		}
	}
	return result;
}

vector<MultiFileColumnDefinition> MultiFileColumnDefinition::ColumnsFromNamesAndTypes(
    const vector<std::string> &names, const vector<LogicalType> &types) {
	vector<MultiFileColumnDefinition> result;
	for (idx_t i = 0; i < names.size(); i++) {
		result.push_back(CreateFromNameAndType(names[i], types[i]));
	}
	return result;
}

} // namespace vellum
