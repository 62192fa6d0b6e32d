; Controller of the optimised-output tests: metric, decimal points as written, programs
; between "%" lines, and a G54 that puts the program origin 50 mm below the block top
; (the block top is program Z 50).
NAME(MAX20)= OPT TEST CONTROL
UNIT= 1/1000
DECIMAL POINT= NORMAL
INITIAL PLANE= XY
G00MODE= LINE
STOP OPTION= NONE
R-TOLERANCE= 0.01
EOR= %
MEMORY EXOFS= (0.000000,0.000000,0.000000)
MEMORY G54= (0.000000,0.000000,-50.000000)
