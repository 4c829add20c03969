# A casca do programa fiscal: a lógica (menus como dados, padrão de comando,
# exercício, senha do menu, partida), as janelas da casca e o programa.
vorn_library(fiscal_shell KIND core
  SOURCES
    shell/arvoremenu.cpp
    shell/comandos.cpp
    shell/estadoprincipal.cpp
    shell/exercicio.cpp
    shell/inicializacao.cpp
    shell/instanciaunica.cpp
    shell/senhamenu.cpp
  PUBLIC platform_settings platform_db platform_text Qt6::Network)
set_target_properties(fiscal_shell PROPERTIES AUTOMOC ON)

vorn_library(fiscal_janelas KIND gui
  SOURCES
    janelas/janelacalendario.cpp
    janelas/janelaexercicio.cpp
    janelas/janelaprincipal.cpp
    janelas/janelasplash.cpp
    janelas/janelatrocasenha.cpp
  PUBLIC fiscal_shell platform_ui)

vorn_program(fiscal KIND gui SOURCES programa/main.cpp LIBS fiscal_integracao)
set_target_properties(fiscal PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

vorn_test(fiscal_shell_test KIND core
  SOURCES
    tests/shell_arvoremenu_test.cpp
    tests/shell_comandos_test.cpp
    tests/shell_estadoprincipal_test.cpp
    tests/shell_exercicio_test.cpp
    tests/shell_inicializacao_test.cpp
    tests/shell_instanciaunica_test.cpp
    tests/shell_senhamenu_test.cpp
  LIBS fiscal_shell)

vorn_test(fiscal_janelas_test KIND gui
  SOURCES
    tests/shell_janelas_test.cpp
  LIBS fiscal_janelas Qt6::Test
  ENV "VORN_FISCAL_PROGRAMA=${CMAKE_CURRENT_BINARY_DIR}/fiscal")
if(TARGET fiscal_janelas_test)
  add_dependencies(fiscal_janelas_test fiscal)
endif()
