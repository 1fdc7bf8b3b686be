/* The code after the rules. */
%%
%%

// Errors of the grammar itself ("syntax error", "memory exhausted") are
// reported at the scanner's last token.
static void base_yyerror(int *, core_yyscan_t yyscanner, const char *message) {
	parser_yyerror(message);
}

namespace vellum_grammar {

void parser_init(base_yy_extra_type *extra) {
	extra->parse_tree = nullptr;
}

} // namespace vellum_grammar
