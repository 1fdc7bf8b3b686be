/*
 * Type names: built-in types with their modifiers, nested types, arrays, and
 * the interval units.
 */

%{
namespace {

PNTypeName *LocatedSystemType(const char *name, int location) {
	auto type_name = SystemTypeName(name);
	type_name->location = location;
	return type_name;
}

PNList *UnitMask(int mask, int location) {
	return list_make1(makeIntConst(mask, location));
}

} // namespace
%}

%type <type_name> type_name simple_type_name generic_type_name numeric_type bit_type constant_bit_type
%type <type_name> character_type constant_character_type datetime_type interval_type constant_type_name
%type <type_name> dotted_type_name
%type <list> array_bounds_opt struct_field_list type_name_list modifiers_opt interval_unit_opt
%type <node> struct_field
%type <str> character_keyword
%type <boolean> varying_opt time_zone_opt

%%

type_name:
	simple_type_name array_bounds_opt
		{
			$$ = $1;
			$$->array_bounds = $2;
		}
	| SETOF simple_type_name array_bounds_opt
		{
			$$ = $2;
			$$->array_bounds = $3;
			$$->is_setof = true;
		}
	| simple_type_name ARRAY '[' integer_constant ']'
		{
			$$ = $1;
			$$->array_bounds = list_make1(makeInteger($4));
		}
	| SETOF simple_type_name ARRAY '[' integer_constant ']'
		{
			$$ = $2;
			$$->array_bounds = list_make1(makeInteger($5));
			$$->is_setof = true;
		}
	| simple_type_name ARRAY
		{
			$$ = $1;
			$$->array_bounds = list_make1(makeInteger(-1));
		}
	| SETOF simple_type_name ARRAY
		{
			$$ = $2;
			$$->array_bounds = list_make1(makeInteger(-1));
			$$->is_setof = true;
		}
	| dotted_type_name
	| ROW '(' struct_field_list ')' array_bounds_opt
		{
			$$ = LocatedSystemType("struct", @1);
			$$->modifiers = $3;
			$$->array_bounds = $5;
		}
	| STRUCT '(' struct_field_list ')' array_bounds_opt
		{
			$$ = LocatedSystemType("struct", @1);
			$$->modifiers = $3;
			$$->array_bounds = $5;
		}
	| MAP '(' type_name_list ')' array_bounds_opt
		{
			$$ = LocatedSystemType("map", @1);
			$$->modifiers = $3;
			$$->array_bounds = $5;
		}
	| UNION '(' struct_field_list ')' array_bounds_opt
		{
			$$ = LocatedSystemType("union", @1);
			$$->modifiers = $3;
			$$->array_bounds = $5;
		}
	;

dotted_type_name:
	IDENTIFIER '.' IDENTIFIER
		{
			$$ = makeTypeNameFromNameList(list_make2(makeString($1), makeString($3)));
			$$->location = @1;
		}
	| dotted_type_name '.' IDENTIFIER
		{
			$$ = $1;
			$$->names = lappend($$->names, makeString($3));
		}
	;

array_bounds_opt:
	array_bounds_opt '[' ']'
		{
			$$ = lappend($1, makeInteger(-1));
		}
	| array_bounds_opt '[' integer_constant ']'
		{
			$$ = lappend($1, makeInteger($3));
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

struct_field_list:
	struct_field
		{
			$$ = list_make1($1);
		}
	| struct_field_list ',' struct_field
		{
			$$ = lappend($1, $3);
		}
	;

struct_field:
	ident_or_string type_name
		{
			$$ = reinterpret_cast<PNNode *>(list_make2(makeString($1), $2));
		}
	;

type_name_list:
	type_name
		{
			$$ = list_make1($1);
		}
	| type_name_list ',' type_name
		{
			$$ = lappend($1, $3);
		}
	;

simple_type_name:
	generic_type_name
	| numeric_type
	| bit_type
	| character_type
	| datetime_type
	| interval_type
	;

constant_type_name:
	numeric_type
	| constant_bit_type
	| constant_character_type
	| datetime_type
	;

generic_type_name:
	type_word modifiers_opt
		{
			$$ = makeTypeName($1);
			$$->modifiers = $2;
			$$->location = @1;
		}
	;

modifiers_opt:
	'(' expression_list_opt ')'
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

numeric_type:
	INT
		{
			$$ = LocatedSystemType("int4", @1);
		}
	| INTEGER
		{
			$$ = LocatedSystemType("int4", @1);
		}
	| SMALLINT
		{
			$$ = LocatedSystemType("int2", @1);
		}
	| BIGINT
		{
			$$ = LocatedSystemType("int8", @1);
		}
	| REAL
		{
			$$ = LocatedSystemType("float4", @1);
		}
	| FLOAT
		{
			$$ = LocatedSystemType("float4", @1);
		}
	| FLOAT '(' integer_constant ')'
		{
			if ($3 < 1) {
				grammar_error_at("precision for type float must be at least 1 bit", @3, yyscanner);
			}
			if ($3 > 53) {
				grammar_error_at("precision for type float must be less than 54 bits", @3, yyscanner);
			}
			$$ = LocatedSystemType($3 <= 24 ? "float4" : "float8", @1);
		}
	| DOUBLE PRECISION
		{
			$$ = LocatedSystemType("float8", @1);
		}
	| DECIMAL modifiers_opt
		{
			$$ = LocatedSystemType("numeric", @1);
			$$->modifiers = $2;
		}
	| DEC modifiers_opt
		{
			$$ = LocatedSystemType("numeric", @1);
			$$->modifiers = $2;
		}
	| NUMERIC modifiers_opt
		{
			$$ = LocatedSystemType("numeric", @1);
			$$->modifiers = $2;
		}
	| BOOLEAN
		{
			$$ = LocatedSystemType("bool", @1);
		}
	;

bit_type:
	constant_bit_type
		{
			$$ = $1;
			// a bare BIT holds one bit
			if (!$$->modifiers && strcmp(ValueText(linitial($$->names)), "bit") == 0) {
				$$->modifiers = list_make1(makeIntConst(1, -1));
			}
		}
	;

constant_bit_type:
	BIT VARYING '(' expression_list ')'
		{
			$$ = LocatedSystemType("varbit", @1);
			$$->modifiers = $4;
		}
	| BIT '(' expression_list ')'
		{
			$$ = LocatedSystemType("bit", @1);
			$$->modifiers = $3;
		}
	| BIT VARYING
		{
			$$ = LocatedSystemType("varbit", @1);
		}
	| BIT
		{
			$$ = LocatedSystemType("bit", @1);
		}
	;

character_type:
	constant_character_type
		{
			$$ = $1;
			// a bare CHAR holds one character
			if (!$$->modifiers && strcmp(ValueText(linitial($$->names)), "bpchar") == 0) {
				$$->modifiers = list_make1(makeIntConst(1, -1));
			}
		}
	;

constant_character_type:
	character_keyword '(' integer_constant ')'
		{
			$$ = LocatedSystemType($1, @1);
			$$->modifiers = list_make1(makeIntConst($3, @3));
		}
	| character_keyword
		{
			$$ = LocatedSystemType($1, @1);
		}
	;

character_keyword:
	CHARACTER varying_opt
		{
			$$ = pstrdup($2 ? "varchar" : "bpchar");
		}
	| CHAR varying_opt
		{
			$$ = pstrdup($2 ? "varchar" : "bpchar");
		}
	| VARCHAR
		{
			$$ = pstrdup("varchar");
		}
	| NATIONAL CHARACTER varying_opt
		{
			$$ = pstrdup($3 ? "varchar" : "bpchar");
		}
	| NATIONAL CHAR varying_opt
		{
			$$ = pstrdup($3 ? "varchar" : "bpchar");
		}
	| NCHAR varying_opt
		{
			$$ = pstrdup($2 ? "varchar" : "bpchar");
		}
	;

varying_opt:
	VARYING
		{
			$$ = true;
		}
	| %empty
		{
			$$ = false;
		}
	;

datetime_type:
	TIMESTAMP '(' integer_constant ')' time_zone_opt
		{
			$$ = LocatedSystemType($5 ? "timestamptz" : "timestamp", @1);
			$$->modifiers = list_make1(makeIntConst($3, @3));
		}
	| TIMESTAMP time_zone_opt
		{
			$$ = LocatedSystemType($2 ? "timestamptz" : "timestamp", @1);
		}
	| TIME '(' integer_constant ')' time_zone_opt
		{
			$$ = LocatedSystemType($5 ? "timetz" : "time", @1);
			$$->modifiers = list_make1(makeIntConst($3, @3));
		}
	| TIME time_zone_opt
		{
			$$ = LocatedSystemType($2 ? "timetz" : "time", @1);
		}
	;

time_zone_opt:
	WITH_MODIFIER TIME ZONE
		{
			$$ = true;
		}
	| WITHOUT TIME ZONE
		{
			$$ = false;
		}
	| %empty
		{
			$$ = false;
		}
	;

interval_type:
	INTERVAL interval_unit_opt
		{
			$$ = LocatedSystemType("interval", @1);
			$$->modifiers = $2;
		}
	| INTERVAL '(' integer_constant ')'
		{
			$$ = LocatedSystemType("interval", @1);
			$$->modifiers = list_make2(makeIntConst(INTERVAL_FULL_RANGE, -1), makeIntConst($3, @3));
		}
	;

interval_unit_opt:
	year_keyword					{ $$ = UnitMask(INTERVAL_MASK_YEAR, @1); }
	| month_keyword					{ $$ = UnitMask(INTERVAL_MASK_MONTH, @1); }
	| day_keyword					{ $$ = UnitMask(INTERVAL_MASK_DAY, @1); }
	| hour_keyword					{ $$ = UnitMask(INTERVAL_MASK_HOUR, @1); }
	| minute_keyword				{ $$ = UnitMask(INTERVAL_MASK_MINUTE, @1); }
	| second_keyword				{ $$ = UnitMask(INTERVAL_MASK_SECOND, @1); }
	| millisecond_keyword			{ $$ = UnitMask(INTERVAL_MASK_MILLISECOND, @1); }
	| microsecond_keyword			{ $$ = UnitMask(INTERVAL_MASK_MICROSECOND, @1); }
	| week_keyword					{ $$ = UnitMask(INTERVAL_MASK_WEEK, @1); }
	| quarter_keyword				{ $$ = UnitMask(INTERVAL_MASK_QUARTER, @1); }
	| decade_keyword				{ $$ = UnitMask(INTERVAL_MASK_DECADE, @1); }
	| century_keyword				{ $$ = UnitMask(INTERVAL_MASK_CENTURY, @1); }
	| millennium_keyword			{ $$ = UnitMask(INTERVAL_MASK_MILLENNIUM, @1); }
	| year_keyword TO month_keyword
		{
			$$ = UnitMask(INTERVAL_MASK_YEAR | INTERVAL_MASK_MONTH, @1);
		}
	| day_keyword TO hour_keyword
		{
			$$ = UnitMask(INTERVAL_MASK_DAY | INTERVAL_MASK_HOUR, @1);
		}
	| day_keyword TO minute_keyword
		{
			$$ = UnitMask(INTERVAL_MASK_DAY | INTERVAL_MASK_HOUR | INTERVAL_MASK_MINUTE, @1);
		}
	| day_keyword TO second_keyword
		{
			$$ = UnitMask(INTERVAL_MASK_DAY | INTERVAL_MASK_HOUR | INTERVAL_MASK_MINUTE | INTERVAL_MASK_SECOND, @1);
		}
	| hour_keyword TO minute_keyword
		{
			$$ = UnitMask(INTERVAL_MASK_HOUR | INTERVAL_MASK_MINUTE, @1);
		}
	| hour_keyword TO second_keyword
		{
			$$ = UnitMask(INTERVAL_MASK_HOUR | INTERVAL_MASK_MINUTE | INTERVAL_MASK_SECOND, @1);
		}
	| minute_keyword TO second_keyword
		{
			$$ = UnitMask(INTERVAL_MASK_MINUTE | INTERVAL_MASK_SECOND, @1);
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

year_keyword: YEAR | YEARS ;
month_keyword: MONTH | MONTHS ;
day_keyword: DAY | DAYS ;
hour_keyword: HOUR | HOURS ;
minute_keyword: MINUTE | MINUTES ;
second_keyword: SECOND | SECONDS ;
millisecond_keyword: MILLISECOND | MILLISECONDS ;
microsecond_keyword: MICROSECOND | MICROSECONDS ;
week_keyword: WEEK | WEEKS ;
quarter_keyword: QUARTER | QUARTERS ;
decade_keyword: DECADE | DECADES ;
century_keyword: CENTURY | CENTURIES ;
millennium_keyword: MILLENNIUM | MILLENNIA ;
