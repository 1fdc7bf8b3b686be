#include "vellum/common/base_result_renderer.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

BaseResultRenderer::BaseResultRenderer() : value_type(LogicalTypeId::INVALID) {}

BaseResultRenderer::~BaseResultRenderer() {}

BaseResultRenderer &BaseResultRenderer::operator<<(char c) {
	RenderLayout(std::string(1, c));
	return *this;
}

BaseResultRenderer &BaseResultRenderer::operator<<(const std::string &text) {
	RenderLayout(text);
	return *this;
}

void BaseResultRenderer::SetValueType(const LogicalType &type) {
	value_type = type;
}

void BaseResultRenderer::Render(ResultRenderType render_type, const std::string &text) {
	switch (render_type) {
	case ResultRenderType::LAYOUT:
		RenderLayout(text);
		break;
	case ResultRenderType::COLUMN_NAME:
		RenderColumnName(text);
		break;
	case ResultRenderType::COLUMN_TYPE:
		RenderType(text);
		break;
	case ResultRenderType::VALUE:
		RenderValue(text, value_type);
		break;
	case ResultRenderType::NULL_VALUE:
		RenderNull(text, value_type);
		break;
	case ResultRenderType::FOOTER:
		RenderFooter(text);
		break;
	default:
		throw InternalException("Unsupported type for result renderer");
	}
}

StringResultRenderer::StringResultRenderer() {}

StringResultRenderer::~StringResultRenderer() {}

void StringResultRenderer::RenderLayout(const std::string &text) {
	result += text;
}

void StringResultRenderer::RenderColumnName(const std::string &text) {
	result += text;
}

void StringResultRenderer::RenderType(const std::string &text) {
	result += text;
}

void StringResultRenderer::RenderValue(const std::string &text, const LogicalType &type) {
	result += text;
}

void StringResultRenderer::RenderNull(const std::string &text, const LogicalType &type) {
	result += text;
}

void StringResultRenderer::RenderFooter(const std::string &text) {
	result += text;
}

} // namespace vellum
