; Controller of the machining-run tests: metric, decimal points as written, no start
; code, no work offsets, no stop mode at start.
NAME(MAX20)= RUN TEST CONTROL
UNIT= 1/1000
DECIMAL POINT= NORMAL
INITIAL PLANE= XY
G00MODE= LINE
STOP OPTION= NONE
R-TOLERANCE= 0.01
STOP CHARACTER= M06
