# Data modules of the fiscal program: the datasets of the system and company tables
# and the record rules their events apply. Logic only (Qt Core); windows bind to them.
vorn_library(fiscal_dados KIND core
  SOURCES
    dados/tdm1.cpp
    dados/tdm1_campos.cpp
    dados/tdm1_email.cpp
  PUBLIC fiscal_tabelas platform_db platform_settings platform_text platform_mail)

# The tests create the payroll tables the module opens from the payroll catalogue.
if("folha" IN_LIST VORN_AREAS)
  vorn_test(fiscal_dados_tdm1_test KIND core
    SOURCES
      tests/tdm1_test.cpp
    LIBS fiscal_dados folha_tabelas)
endif()
